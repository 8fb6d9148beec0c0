#pragma once

// The text of a PDF file as pdftotext lays it out (poppler-utils), for tests that read what was
// printed.

#include <QProcess>
#include <QString>

namespace zant::test {

inline QString TextoDePdf(const QString& archivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace zant::test
