#pragma once

class QWidget;
namespace cddb {
class CDDBControl;
class FileTagHelper;
} // namespace cddb

enum class CddbClientKind {
    WithLanguage,  // the main window and the CDDB disc window: dialogs in the interface language
    TagEditor,     // the single-file tag editor: the component's own language
    TagsProcessor, // the tags processor: as the tag editor, the user registered first
};

// The set-up that precedes every use of a new CDDB component object: the build's client
// identification, the owner of its dialogs, the language option and the proxy from
// ProxySettings. For the tag windows it returns the file tag helper (nullptr otherwise); the
// tags processor first makes sure the user is registered. Failures come as cddb::CddbError.
cddb::FileTagHelper* SetUpCddbClient(cddb::CDDBControl& control, QWidget* owner, CddbClientKind kind);
