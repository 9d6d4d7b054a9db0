// SPDX-License-Identifier: GPL-3.0-or-later
// The .docx package of WordEngineNew read back part by part (tst_OfficeExport has LibreOffice open
// the export's documents), and saves that fail without leaving a file.
#include "report/WordEngineNew.h"

#include "FailingIo.h"
#include "OfficeCheck.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// A page image as the export writes them: A4 at 8 pixels per millimetre, its number drawn big.
QByteArray pagePng(int number, int dotsPerMetre = 8000)
{
    QImage image(1680, 2376, QImage::Format_RGB888);
    image.fill(Qt::white);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter p(&image);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 200));
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    p.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 80);
    return buffer.data();
}

QStringList allMatches(const QString& pattern, const QByteArray& text)
{
    QStringList out;
    auto it = QRegularExpression(pattern).globalMatch(QString::fromUtf8(text));
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

} // namespace

class TestWordEngineNew : public QObject {
    Q_OBJECT
private slots:
    void packageHoldsOnePicturePerPageInOrder();
    void pngGeometryReadsSizeAndDensity();
    void failedSavesLeaveNoFile_data();
    void failedSavesLeaveNoFile();
    void noFileNameNoDocument();
};

void TestWordEngineNew::packageHoldsOnePicturePerPageInOrder()
{
    QTemporaryDir dir;
    WordEngineNew word;
    word.setFileName(dir.filePath(QStringLiteral("report.doc")));
    QVERIFY(word.createNewWord(false));
    word.setPageOrientation(0);
    word.setViewType(3);
    word.setPageMargins(1, 0, 0, 0, 0);
    QVERIFY(!word.sectionAt(2));
    QVector<QByteArray> pngs;
    for (int k = 1; k <= 3; ++k) {
        pngs << pagePng(k);
        QVERIFY(word.addPictureData(pngs.last(), QStringLiteral("report_%1.png").arg(k)));
    }
    QVERIFY(!word.addPictureData("not a png", QStringLiteral("x.png")));
    QVERIFY(word.closeWord(true));

    // A ".doc" name gets the Open XML package as chosen.
    const QByteArray bytes = testfiles::readFile(dir.filePath(QStringLiteral("report.doc")));
    QVERIFY(bytes.startsWith("PK"));
    const QMap<QString, QByteArray> parts = officecheck::zipParts(bytes);
    QVERIFY(parts.value(QStringLiteral("[Content_Types].xml")).contains("PartName=\"/word/document.xml\""));
    QVERIFY(parts.value(QStringLiteral("_rels/.rels")).contains("Target=\"word/document.xml\""));
    const QByteArray doc = parts.value(QStringLiteral("word/document.xml"));
    QCOMPARE(doc.count("<wp:inline"), 3);
    QCOMPARE(doc.count("<w:p>"), 3); // one paragraph per picture, nothing after them
    QCOMPARE(allMatches(QStringLiteral("r:embed=\"(rId\\d+)\""), doc), QStringList({"rId1", "rId2", "rId3"}));
    // 210 x 297 mm in EMU, the frame and the picture alike.
    QCOMPARE(doc.count("<wp:extent cx=\"7560000\" cy=\"10692000\"/>"), 3);
    QCOMPARE(doc.count("<a:ext cx=\"7560000\" cy=\"10692000\"/>"), 3);
    QCOMPARE(doc.count("<wp:docPr "), 3);
    QVERIFY(doc.contains("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"));
    QVERIFY(doc.contains("<w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\""));
    QVERIFY(parts.value(QStringLiteral("word/settings.xml")).contains("<w:view w:val=\"print\"/>"));

    const QByteArray rels = parts.value(QStringLiteral("word/_rels/document.xml.rels"));
    for (int k = 1; k <= 3; ++k) {
        const QString target
            = allMatches(QStringLiteral("Id=\"rId%1\"[^>]*Target=\"([^\"]+)\"").arg(k), rels).value(0);
        QCOMPARE(target, QStringLiteral("media/image%1.png").arg(k));
        // Each referenced image is there, byte for byte the page it came from, in page order.
        QCOMPARE(parts.value(QStringLiteral("word/") + target), pngs[k - 1]);
        // Stored, not deflated again: the PNG bytes stand in the zip as they are.
        QVERIFY(bytes.contains(pngs[k - 1]));
    }
}

void TestWordEngineNew::pngGeometryReadsSizeAndDensity()
{
    QSize size;
    double dpmm = 0;
    QVERIFY(WordEngineNew::pngGeometry(pagePng(1), &size, &dpmm));
    QCOMPARE(size, QSize(1680, 2376));
    QCOMPARE(dpmm, 8.0);
    QVERIFY(!WordEngineNew::pngGeometry(QByteArray("\x89PNG\r\n\x1a\n", 8), &size, &dpmm));

    // Without a density the office applications take 96 dpi; so do we.
    QImage small(96, 192, QImage::Format_RGB888);
    small.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    QByteArray png = buffer.data();
    const int phys = png.indexOf("pHYs");
    if (phys > 0)
        png.remove(phys - 4, 21); // length, type, 9 data bytes, CRC
    WordEngineNew word;
    word.setFileName(QStringLiteral("unused.docx"));
    QVERIFY(word.createNewWord(false));
    QVERIFY(word.addPictureData(png, QStringLiteral("small.png")));
    QCOMPARE(word.picture(0).dWidthMm, 25.4);
    QCOMPARE(word.picture(0).dHeightMm, 50.8);
}

void TestWordEngineNew::failedSavesLeaveNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("full disk") << "full";
    QTest::newRow("failed sync") << "sync";
    QTest::newRow("failed rename") << "rename";
    QTest::newRow("name is a folder") << "folder";
}

void TestWordEngineNew::failedSavesLeaveNoFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    QString target = folder + QStringLiteral("/report.docx");
    FailingIo io(how == QLatin1String("full") ? 1000 : 1 << 30, how == QLatin1String("sync"),
        how == QLatin1String("rename"));
    if (how == QLatin1String("folder")) {
        target = folder + QStringLiteral("/taken.docx");
        QVERIFY(QDir().mkpath(target));
    }
    if (how == QLatin1String("readonly")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (QFileInfo(folder).isWritable() || ::geteuid() == 0)
            QSKIP("this user writes into read-only folders (root); the full disk rows cover the failure");
    }
    // An earlier document under the name stays as it was.
    const bool hadOld = how == QLatin1String("rename") || how == QLatin1String("full");
    if (hadOld)
        QVERIFY(testfiles::writeFile(target, "old document"));

    WordEngineNew word;
    word.setIo(&io);
    word.setFileName(target);
    QVERIFY(word.createNewWord(false));
    QVERIFY(word.addPictureData(pagePng(1), QString()));
    QVERIFY(!word.saveWord());
    QVERIFY(!word.lastError().isEmpty());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList expected;
    if (hadOld)
        expected << QStringLiteral("report.docx");
    if (how == QLatin1String("folder"))
        expected << QStringLiteral("taken.docx");
    // No temporary file is left beside it either.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);
    if (hadOld)
        QCOMPARE(testfiles::readFile(target), QByteArray("old document"));
}

void TestWordEngineNew::noFileNameNoDocument()
{
    WordEngineNew word;
    QVERIFY(!word.createNewWord(false));
    QVERIFY(!word.saveWord());
    QVERIFY(!word.addPictureData(pagePng(1), QString()));
}

QTEST_MAIN(TestWordEngineNew)
#include "tst_WordEngineNew.moc"
