#pragma once
#include "platform/text/Texto.h"
#include "platform/ui/Dialogo.h"
#include <QString>
