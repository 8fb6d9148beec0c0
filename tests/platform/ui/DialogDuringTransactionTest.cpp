#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"

#include <gtest/gtest.h>

using namespace zant;

namespace {

class BoxesInTransactions : public test::InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        db::exec(cnn, QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY)"));
    }

    int rows() { return db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Prueba")).toInt(); }

    QSqlDatabase cnn;
};

// A box asked for inside a document never reaches the handler: it would wait for the user with
// the file locked for every other workstation.
TEST_F(BoxesInTransactions, IsRefusedAndTheBoxNeverShown)
{
    test::DialogScript script;
    auto boxInsideTheDocument = [&] {
        db::TransactionGuard document(cnn);
        db::exec(cnn, QStringLiteral("INSERT INTO Prueba (Id) VALUES (1)"));
        ui::ShowMessage(QStringLiteral("Guardado"));
        document.commit();
    };
#ifdef NDEBUG
    EXPECT_THROW(boxInsideTheDocument(), ui::DialogDuringTransaction);
#else
    EXPECT_DEATH(boxInsideTheDocument(), "transacción abierta en cnn");
#endif
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(rows(), 0);
}

#ifdef NDEBUG
// In a release build the handler's guard tells what went wrong once the document has rolled back
// and the file is free again.
TEST_F(BoxesInTransactions, TheGuardTellsAfterTheRollback)
{
    test::DialogScript script;
    bool fileFree = false;
    script.expectMessageContaining(QStringLiteral("\"¿Deseas imprimir?\" con una transacción abierta en cnn"))
        .whileShown([&] { fileFree = db::openWriteTransactions().isEmpty(); });
    ui::guard(nullptr, [&] {
        db::TransactionGuard document(cnn);
        db::exec(cnn, QStringLiteral("INSERT INTO Prueba (Id) VALUES (1)"));
        ui::MessageDlg(QStringLiteral("¿Deseas imprimir?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo);
        document.commit();
    });
    EXPECT_TRUE(fileFree);
    EXPECT_EQ(rows(), 0);
}
#endif

} // namespace
