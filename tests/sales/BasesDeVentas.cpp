// The sales tests stand on the product services' databases and session: the same fixture.
#include "products/ProductosFixture.cpp"
