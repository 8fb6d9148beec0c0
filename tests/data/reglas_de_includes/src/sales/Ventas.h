#pragma once
#include "products/Producto.h"
#include "customers/Cliente.h"
#include "reports/Reporte.h"
