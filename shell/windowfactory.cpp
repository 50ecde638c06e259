#include "shell/windowfactory.h"

#include "platform/forms/windowregistry.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QHash<QString, WindowMaker>& makers()
{
    static QHash<QString, WindowMaker> table;
    return table;
}

// Stands in for a window whose subsystem is not part of this build. It carries the members its
// openers set, so that they work the same way on it.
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
    Q_INVOKABLE void SaveAtUserRequest() {}
    Q_INVOKABLE void RefreshLists() {}

private:
    QString mode;
    int cdId = 0;
    int collectionId = 0;
};

} // namespace

void RegisterWindowMaker(const QString& windowName, WindowMaker maker) { makers().insert(windowName, std::move(maker)); }

QWidget* MakeWindow(const QString& windowName)
{
    const auto found = makers().constFind(windowName);
    QWidget* window = found != makers().constEnd() ? (*found)() : new StandInWindow(windowName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (forms::WindowName(window).isEmpty())
        forms::RegisterWindow(window, windowName);
    return window;
}

QWidget* SingleWindow(const QString& windowName)
{
    if (QWidget* window = forms::FindWindow(windowName))
        return window;
    return MakeWindow(windowName);
}

#include "windowfactory.moc"
