// SPDX-License-Identifier: GPL-3.0-or-later
// The shared-mime-info file as a desktop reads it: each suffix names its type, and a project file
// is known by its header even under another name. Qt's own MIME database reads the XML from a
// scratch data folder, so nothing is installed.
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes a blank project of 21530 bytes, the first 22 of them the header: 8 of magic, 9 of version
// text, 4 of kind tag and a closing space. Magic and tag must have these lengths, as the zeros are
// counted from 22 and not from the real size. With nothing but zeros behind the header, no later
// content can settle the type.
QByteArray projectHeader(const char* magic, const char* tag)
{
    QByteArray head(magic);
    head += " V5.0A   ";
    head += tag;
    head += ' ';
    Q_ASSERT(head.size() == 22);
    return head + QByteArray(21530 - 22, '\0');
}

// A short write counts as a failure too. The file is closed when f goes out of scope, so the
// caller can read it by path at once.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The cases share one MIME database, which Qt keeps for the whole process behind each
// QMimeDatabase object. So initTestCase has to set the data path before the first lookup, and the
// cases just read from the database afterwards.
class tst_MimeTypes : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        const QString packages = m_data.path() + QStringLiteral("/mime/packages");
        QVERIFY(QDir().mkpath(packages));
        const QString xml
            = qEnvironmentVariable("HALVIX_SOURCE_DIR") + QStringLiteral("/packaging/halvix-mime.xml");
        // With HALVIX_SOURCE_DIR unset the path starts at the root and the copy fails here, with
        // that path as the message.
        QVERIFY2(QFile::copy(xml, packages + QStringLiteral("/org.example.Halvix.xml")), qPrintable(xml));
        // Read before the database is first used; the system's types stay visible behind ours.
        qputenv("XDG_DATA_DIRS", (m_data.path() + QStringLiteral(":/usr/share")).toLocal8Bit());
    }

    void suffixNamesType_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("comment");
        QTest::newRow("abp") << "site.abp"
                             << "application/x-halvix-abp"
                             << "Anchor bolt project";
        QTest::newRow("ACP") << "SITE.ACP"
                             << "application/x-halvix-acp"
                             << "Anchor cable project";
        QTest::newRow("agp") << "site.agp"
                             << "application/x-halvix-agp"
                             << "Column project";
        QTest::newRow("vyp") << "pile.vyp"
                             << "application/x-halvix-vyp"
                             << "Low-strain project";
        QTest::newRow("abd") << "M01.abd"
                             << "application/x-halvix-abd"
                             << "Anchor bolt test data";
        QTest::newRow("acd") << "MS01.acd"
                             << "application/x-halvix-acd"
                             << "Anchor cable test data";
        QTest::newRow("agd") << "C1.agd"
                             << "application/x-halvix-agd"
                             << "Column test data";
        QTest::newRow("vyn") << "P1.vyn"
                             << "application/x-halvix-vyn"
                             << "Low-strain pile test data";
    }
    // Goes by the name alone, so the files named in the rows need not exist.
    void suffixNamesType()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QFETCH(QString, comment);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
        QCOMPARE(mime.name(), type);
        QVERIFY(mime.inherits(QStringLiteral("application/octet-stream")));
        // comment() picks the translation by the default locale at the time of the call, so the
        // result does not hang on the machine's language.
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(mime.comment(), comment);
    }

    void chineseComment()
    {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        const QMimeType mime = QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-halvix-abp"));
        QCOMPARE(mime.comment(), QStringLiteral("锚杆工程文件"));
        QLocale::setDefault(QLocale(QLocale::English));
    }

    // The header decides for a file without a known suffix: magic in either case, kind tag in either
    // case; a data file's header or a wrong tag is not taken for a project.
    void headerNamesType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::newRow("QUORVANE ABP") << projectHeader("QUORVANE", "AABP") << "application/x-halvix-abp";
        QTest::newRow("quorvane acp") << projectHeader("quorvane", "aacp") << "application/x-halvix-acp";
        QTest::newRow("QUORVANE AGP") << projectHeader("QUORVANE", "AAGP") << "application/x-halvix-agp";
        // Differs from the first row in one letter of the tag. The zeros after the header keep Qt
        // from guessing plain text, so the fallback is the binary type.
        QTest::newRow("data file header") << projectHeader("QUORVANE", "AABD") << "application/octet-stream";
        // O and A change places; the length stays 8, as projectHeader needs.
        QTest::newRow("other magic") << projectHeader("QUARVONE", "AABP") << "application/octet-stream";
    }
    void headerNamesType()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        // The row's name gives each row its own file. The suffix has no say, as MatchContent goes
        // by the bytes.
        const QString path = m_files.path() + QStringLiteral("/")
            + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".bak");
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name(), type);
    }

    void exampleProjectsByContent()
    {
        const QString examples = qEnvironmentVariable("HALVIX_SOURCE_DIR") + QStringLiteral("/examples/");
        const struct {
            const char* file;
            const char* type;
        } cases[] = {{"anchor-bolt/anchor-bolt.abp", "application/x-halvix-abp"},
            {"anchor-cable/anchor-cable.acp", "application/x-halvix-acp"}};
        for (const auto& c : cases) {
            QFile f(examples + QLatin1String(c.file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The database gets the open device and not the path, so a right suffix cannot hide a
            // header that the rules miss.
            QCOMPARE(QMimeDatabase().mimeTypeForData(&f).name(), QLatin1String(c.type));
        }
    }
};

QTEST_GUILESS_MAIN(tst_MimeTypes)
#include "tst_MimeTypes.moc"
