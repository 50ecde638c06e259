#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QUrl;

// The help window: where the online guide is.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    void Link_Click();
    static QString GuideAddress();

    // Opens an address in the user's browser; false when no browser could be started.
    // Tests replace it.
    static std::function<bool(const QUrl&)>& BrowserOpener();

    QLabel* lblVisitOurWebsite;
    QLabel* lblToGetYourHelpOnLine;
    QLabel* Link;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
