/*
 * Defines the import's shared choices and rows, which start with no layout chosen and no rows.
 */
#include "import/importstate.h"

QString ImportFileName;
bool ImportVerzamelGenest = false;
bool ImportVerzamelPlat = false;
bool ImportEnkelGenest = false;
bool ImportEnkelPlat = false;
std::shared_ptr<db::Recordset> ImportRecordset;

bool ImportIsCompilations() { return ImportVerzamelGenest || ImportVerzamelPlat; }
