#pragma once

#include "platform/db/recordset.h"

#include <memory>

// The files the collection window hands to the tags processor: an in-memory record set with the
// fields Nr, Filename (relative to the collection folder) and the eleven tag texts Album, Artist,
// Title, TrackPosition, PartOfSet, TrackYear, Genre, CopyrightHolder, Label, Comments, ID.
std::shared_ptr<db::Recordset> NewFilesToMatch();

// The tag fields of FilesToMatch (and of the tags processor's list cells 2..12), in tag field
// order (tagfields.h).
extern const char* const FilesToMatchTagFields[11];
// Where Filename and the first tag field stand, in the record set and in the list cells.
constexpr int FilesToMatchFileName = 1;
constexpr int FilesToMatchFirstTag = 2;
