#include "platform/dialogs/fileservice.h"

#include <QApplication>
#include <QFileDialog>

namespace dialogs {
namespace {

class QtFileDialogService : public FileDialogService {
public:
    QString OpenFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    }
    QStringList OpenFiles(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, folder, filter);
    }
    QString SaveFile(const QString& title, const QString& folder, const QString& filter) override
    {
        // The program asks its own overwrite question, in its own language.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, folder, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString ChooseFolder(const QString& title, const QString& startFolder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startFolder);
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
