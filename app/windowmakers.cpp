#include "app/windowmakers.h"

#include "shell/windowfactory.h"

void RegisterWindowMakers()
{
}
