#include "platform/dialogs/fileservice.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace dialogs {
namespace {

// Tells a listed file's kind by its name alone. Qt's own provider asks the MIME database, which
// reads the first bytes of every file whose name it does not know, the open catalogue and its
// log among them; closing that descriptor drops the connection's locks on the file (see
// db::Connection).
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isRoot() ? Drive : info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info); // a folder is named as one, nothing read
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
    }
};

// Every file dialog of the program is Qt's own widget dialog with the provider above: a native
// dialog runs the desktop's code in this process, which reads files to tell their kind as it
// likes.
QStringList run(QFileDialog::FileMode mode, QFileDialog::Options options, const QString& title, const QString& folder,
                const QString& filter, QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen)
{
    NameOnlyIconProvider provider; // outlives the dialog, whose model asks it until it is gone
    QFileDialog dialog(QApplication::activeWindow(), title, folder, filter);
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&provider);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

class QtFileDialogService : public FileDialogService {
public:
    QString OpenFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return run(QFileDialog::ExistingFile, {}, title, folder, filter).value(0);
    }
    QStringList OpenFiles(const QString& title, const QString& folder, const QString& filter) override
    {
        return run(QFileDialog::ExistingFiles, {}, title, folder, filter);
    }
    QString SaveFile(const QString& title, const QString& folder, const QString& filter) override
    {
        // The program asks its own overwrite question, in its own language.
        return run(QFileDialog::AnyFile, QFileDialog::DontConfirmOverwrite, title, folder, filter,
                   QFileDialog::AcceptSave)
            .value(0);
    }
    QString ChooseFolder(const QString& title, const QString& startFolder) override
    {
        return run(QFileDialog::Directory, QFileDialog::ShowDirsOnly, title, startFolder, {}).value(0);
    }
};

std::unique_ptr<FileDialogService>& installed()
{
    static std::unique_ptr<FileDialogService> service = std::make_unique<QtFileDialogService>();
    return service;
}

} // namespace

FileDialogService& FileDialogs() { return *installed(); }

std::unique_ptr<FileDialogService> InstallFileDialogService(std::unique_ptr<FileDialogService> service)
{
    std::swap(installed(), service);
    return service;
}

} // namespace dialogs
