#pragma once
#include "products/Producto.h"
#include "sales/Ventas.h"
