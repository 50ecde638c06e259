#include "tests/support/catalogue_window_double.h"

#include "platform/forms/windowregistry.h"

CatalogueWindowDouble::CatalogueWindowDouble() { forms::RegisterWindow(this, QStringLiteral("frmCDList")); }
