#pragma once

#include <QIcon>

// The pictures of the catalogue window: from the desktop's icon theme when it has them, else
// drawn here.
enum class CatalogueIcon { Artist, Track, Disc, Group, Report, Delete, Insert, Update };
QIcon CatalogueIconOf(CatalogueIcon kind);
