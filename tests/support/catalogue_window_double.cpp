/*
 * Registers itself as "frmCDList" when it is built, so the program finds it as the catalogue
 * window. Each RefreshLists call is counted, runs onRefresh and notes the Tracks count.
 */
#include "tests/support/catalogue_window_double.h"

#include "platform/db/connection.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"

CatalogueWindowDouble::CatalogueWindowDouble() { forms::RegisterWindow(this, QStringLiteral("frmCDList")); }

void CatalogueWindowDouble::RefreshLists()
{
    ++refreshed;
    if (onRefresh)
        onRefresh();
    // Without an open catalogue the refresh is counted but no track count is added.
    if (DbConnection().IsOpen())
        tracksCounted << DbConnection().Scalar(QStringLiteral("select count(*) from Tracks")).toLongLong();
}
