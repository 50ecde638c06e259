#include "tests/support/standin_windows.h"

#include "shell/windowfactory.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Carries the members the window's openers set, so that they work the same way on it.
class StandInWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mode MEMBER mode)
    Q_PROPERTY(int CdId MEMBER cdId)
    Q_PROPERTY(int CollectionId MEMBER collectionId)

public:
    explicit StandInWindow(const QString& name)
    {
        setWindowTitle(name);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(name, this));
        resize(400, 200);
    }
    // Both bodies are empty: a call by name succeeds and changes nothing.
    Q_INVOKABLE void SaveAtUserRequest() {}
    Q_INVOKABLE void RefreshLists() {}

private:
    QString mode;
    int cdId = 0;
    int collectionId = 0;
};

} // namespace

void RegisterStandInWindows()
{
    for (const char* name : {"frmCDList", "frmSearchArtistsTitles", "frmCDRoot", "frmCDRootE", "frmImportWizard",
                             "frmAutoUpdateUtility", "frmDiscInfoCDDB", "frmCDRootMP3", "EditMP3Tags",
                             "frmTagWizardPg1"}) {
        const QString windowName = QString::fromLatin1(name);
        // The name is captured by value, so each maker keeps its own copy after the loop moves on.
        RegisterWindowMaker(windowName, [windowName] { return new StandInWindow(windowName); });
    }
}

#include "standin_windows.moc"
