#include "app/windowmakers.h"

#include "catalogue/frmsearchartiststitles.h"
#include "shell/windowfactory.h"

void RegisterWindowMakers()
{
    RegisterWindowMaker(QStringLiteral("frmSearchArtistsTitles"), [] { return NewSearchArtistsTitlesWindow(); });
}
