#include "app/windowmakers.h"

#include "catalogue/frmcdlist.h"
#include "catalogue/frmsearchartiststitles.h"
#include "shell/windowfactory.h"

void RegisterWindowMakers()
{
    RegisterWindowMaker(QStringLiteral("frmCDList"), [] { return new frmCDList; });
    RegisterWindowMaker(QStringLiteral("frmSearchArtistsTitles"), [] { return NewSearchArtistsTitlesWindow(); });
}
