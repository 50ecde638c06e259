#pragma once

#include <QString>
#include <memory>

namespace dialogs {

// File open/save and folder choice; an empty result means the user cancelled. A dialog lists a
// folder without opening any file in it (each file's kind is told by its name), so that showing
// the open catalogue's folder leaves the connection's locks on the file alone (see db::Connection).
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString OpenFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QStringList OpenFiles(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString ChooseFolder(const QString& title, const QString& startFolder) = 0;
};

FileDialogService& FileDialogs();
std::unique_ptr<FileDialogService> InstallFileDialogService(std::unique_ptr<FileDialogService> service);

} // namespace dialogs
