#pragma once
#include "core/Nucleo.h"
#include "Vecino.h"
#include "sales/Ventas.h"
