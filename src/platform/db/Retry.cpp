#include "platform/db/Retry.h"

#include <QCoreApplication>
#include <QThread>

namespace zant::db {

bool retry(int tries, int delayMs, const std::function<bool()>& step)
{
    for (int attempt = 1; attempt <= tries; ++attempt) {
        if (step())
            return true;
        if (attempt == tries)
            break;
        QThread::msleep(static_cast<unsigned long>(qMax(0, delayMs)));
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents();
    }
    return false;
}

} // namespace zant::db
