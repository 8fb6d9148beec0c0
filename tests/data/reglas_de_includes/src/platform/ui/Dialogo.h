#pragma once
#include "platform/db/Consulta.h"
#include "core/Sesion.h"
