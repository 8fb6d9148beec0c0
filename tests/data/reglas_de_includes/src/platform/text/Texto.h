#pragma once
#include <QChar>
