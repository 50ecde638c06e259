-- The installed empty catalogue. The program reads and writes rows only; ids are its own.
-- Plain SQLite throughout, so that any tool reads, checks and writes it: an artist by name, a
-- track and a CD title by title are looked up through a folded key (zoeknaam, zoektitel) that the
-- program stores and keeps, under plain indexes; NOCASE here is SQLite's own.
CREATE TABLE Artiesten (
  id INTEGER PRIMARY KEY NOT NULL,
  naam TEXT(255) COLLATE NOCASE,
  zoeknaam TEXT
);
CREATE INDEX Artiesten_zoeknaam ON Artiesten (zoeknaam);

CREATE TABLE CDTitels (
  id INTEGER PRIMARY KEY NOT NULL,
  titel TEXT(255) COLLATE NOCASE,
  artiest_id INTEGER,
  cd_type TEXT(1) COLLATE NOCASE,
  genre TEXT(50) COLLATE NOCASE,
  hitjaar INTEGER,
  zoektitel TEXT
);
CREATE INDEX CDTitels_artiest ON CDTitels (artiest_id);
CREATE INDEX CDTitels_zoektitel ON CDTitels (zoektitel, artiest_id);

CREATE TABLE Tracks (
  id INTEGER PRIMARY KEY NOT NULL,
  artiest_id INTEGER,
  titel TEXT(255) COLLATE NOCASE,
  genre TEXT(50) COLLATE NOCASE,
  hitjaar INTEGER,
  zoektitel TEXT
);
CREATE INDEX Tracks_artiest_zoektitel ON Tracks (artiest_id, zoektitel);

CREATE TABLE CompactDiscs (
  id INTEGER PRIMARY KEY NOT NULL,
  cdtitels_id INTEGER,
  diskno INTEGER,
  trackno INTEGER,
  track_id INTEGER,
  opmerking TEXT(255)
);
CREATE INDEX CompactDiscs_titel ON CompactDiscs (cdtitels_id, diskno, trackno);
CREATE INDEX CompactDiscs_track ON CompactDiscs (track_id);

CREATE TABLE MP3Collections (
  id INTEGER PRIMARY KEY NOT NULL,
  map TEXT(255),
  album TEXT(255) COLLATE NOCASE
);

CREATE TABLE MP3Files (
  id INTEGER PRIMARY KEY NOT NULL,
  volgnummer INTEGER,
  filename TEXT(255),
  collectionid INTEGER
);
CREATE INDEX MP3Files_collection ON MP3Files (collectionid, volgnummer);
