#pragma once

// Set by a tag window after writing a tag; cleared when the collection editor re-reads its tags.
bool& TagsSaved();
