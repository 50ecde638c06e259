/*
 * Fills the shell's window factory with one maker per window name, each a lambda that allocates a
 * fresh window from the catalogue, disc entry, import or MP3 subsystems. The shell can then open
 * any of these windows by its name string alone, without including their types. main calls this
 * before MainScreen loads, so every name is known before the first window is asked for.
 */
#include "app/windowmakers.h"

#include "catalogue/frmcdlist.h"
#include "catalogue/frmsearchartiststitles.h"
#include "discentry/frmcdroot.h"
#include "discentry/frmcdroote.h"
#include "discentry/frmdiscinfocddb.h"
#include "import/frmautoupdateutility.h"
#include "import/frmimportwizard.h"
#include "mp3/editmp3tags.h"
#include "mp3/frmcdrootmp3.h"
#include "mp3/frmtagwizardpg1.h"
#include "shell/windowfactory.h"

void RegisterWindowMakers()
{
    RegisterWindowMaker(QStringLiteral("frmCDList"), [] { return new frmCDList; });
    // The search window is made through its own factory function rather than a plain new.
    RegisterWindowMaker(QStringLiteral("frmSearchArtistsTitles"), [] { return NewSearchArtistsTitlesWindow(); });
    RegisterWindowMaker(QStringLiteral("frmCDRoot"), [] { return new frmCDRoot; });
    RegisterWindowMaker(QStringLiteral("frmCDRootE"), [] { return new frmCDRootE; });
    RegisterWindowMaker(QStringLiteral("frmImportWizard"), [] { return new frmImportWizard; });
    RegisterWindowMaker(QStringLiteral("frmAutoUpdateUtility"), [] { return new frmAutoUpdateUtility; });
    RegisterWindowMaker(QStringLiteral("frmDiscInfoCDDB"), [] { return new frmDiscInfoCDDB; });
    RegisterWindowMaker(QStringLiteral("frmCDRootMP3"), [] { return new frmCDRootMP3; });
    RegisterWindowMaker(QStringLiteral("EditMP3Tags"), [] { return new EditMP3Tags; });
    RegisterWindowMaker(QStringLiteral("frmTagWizardPg1"), [] { return new frmTagWizardPg1; });
}
