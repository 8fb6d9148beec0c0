#pragma once
#include "platform/db/Consulta.h"
#  include "products/Producto.h"
