#include "platform/db/Retry.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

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
        // Not inside a write transaction: a handler run from here would meet a half-written
        // document, and could not show a box.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread() && openWriteTransactions().isEmpty())
            QCoreApplication::processEvents();
    }
    return false;
}

void retryTransaction(int tries, int delayMs, const std::function<void()>& document)
{
    for (int attempt = 1;; ++attempt) {
        try {
            document();
            return;
        } catch (const DbError& e) {
            if (!e.transient() || attempt >= tries || !openWriteTransactions().isEmpty())
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(qMax(0, delayMs) * qMin(attempt, 8)));
    }
}

} // namespace zant::db
