#pragma once
#include "core/Nucleo.h"
#include "products/Producto.h"
