#pragma once

#include <QList>
#include <QString>

namespace report {

// One text box of the detail section: the chapter field it shows, its left edge and its width,
// in twips from the left margin.
struct TextBox {
    QString dataField;
    double left = 0;
    double width = 0;
};

// What a report designer holds: the controls of its detail section (the only section with
// controls, left to right) and the page set-up. Lengths are twips (1440 to the inch).
struct ReportDesign {
    QList<TextBox> detail;
    QString fontFamily = QStringLiteral("Arial");
    double fontPoints = 8.25;
    double detailHeight = 285;
    double margin = 1440;
};

} // namespace report
