#pragma once

// A temporary installation for tests: the folders the programs expect, fresh databases in
// Compartido/, BaseDeDatos.ini and the installation settings file, with the program's root
// pointed at it while it lives. In a run on the database server (TestEngine.h) the main,
// companion and annex databases are a fresh server database; the files stay for the
// workstation's settings.
//
//     TEST_F(MiPrueba, Guarda) {            // class MiPrueba : public InstallationFixture {};
//         QSqlDatabase cnn = installation().openMain();
//         ...
//         EXPECT_EQ(installation().scalar("cnn", "SELECT COUNT(*) FROM Tbl_X").toInt(), 1);
//     }

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {

class TestInstallation {
public:
    static constexpr const char* mainConnection = "cnn";
    static constexpr const char* companionConnection = "CnnCom";
    static constexpr const char* annexConnection = "CnnAne";

    TestInstallation();
    // Closes every connection pointed into the installation and restores the program's root.
    // The connection names stay registered; opening them again re-points them.
    ~TestInstallation();

    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    // Folders with their trailing '/'.
    QString root() const;
    QString sharedDir() const;

    // The installation's server database in a run on the server (useTestServer), else empty.
    QString serverDatabase() const { return server_ ? server_->database() : QString(); }

    QString mainDatabase() const;      // Compartido/ZANT_Caja.mdb
    QString companionDatabase() const; // Compartido/ZANT_Com_Caja.mdb
    QString annexDatabase() const;     // Compartido/ZANT_Ane_Caja.mdb

    // The annex database (SAT's catalogues, which the programs only read) is one file shared by
    // the installations of a test run. A test that writes to it takes a copy of its own first;
    // connections open on the shared file are closed.
    void ownAnnexCopy();

    // Opens (or re-points) a named connection on one of the installation's files.
    QSqlDatabase open(const QString& connection, const QString& file);
    QSqlDatabase openMain(const QString& connection = mainConnection);
    QSqlDatabase openCompanion(const QString& connection = companionConnection);
    QSqlDatabase openAnnex(const QString& connection = annexConnection);

    // A statement or a single value on an open named connection; a failure fails the test
    // with the engine's message.
    QSqlQuery exec(const QString& connection, const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& connection, const QString& sql, const QVariantMap& params = {});

private:
    QTemporaryDir dir_;
    // In a run on the database server, the installation's databases are there (TestEngine.h).
    std::unique_ptr<TestServerDatabase> server_;
};

class InstallationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestInstallation& installation() { return *installation_; }

private:
    std::unique_ptr<TestInstallation> installation_;
};

} // namespace zant::test
