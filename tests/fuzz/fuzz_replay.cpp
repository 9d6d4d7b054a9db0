// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the seed corpora through the fuzz entry functions without libFuzzer, so that every input
// that once crashed a reader stays covered by the ordinary test run.
//   fuzz_replay CORPUS_ROOT   (CORPUS_ROOT/datafile, /project, /analysis, /vyn, /projectparam, /workbook)
#include "FuzzEntries.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

int replay(const QString& dir, Entry entry)
{
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    int count = 0;
    for (const QString& name : names) {
        QFile f(QDir(dir).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(f.fileName()));
            return -1;
        }
        const QByteArray data = f.readAll();
        entry(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
        ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_replay CORPUS_ROOT\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* dir;
        Entry entry;
    } kTargets[] = {{"datafile", &fuzz::dataFile}, {"project", &fuzz::projectFile},
        {"analysis", &fuzz::analysis}, {"vyn", &fuzz::vynFile}, {"projectparam", &fuzz::projectParam},
        {"workbook", &fuzz::workbook}};
    int failed = 0;
    for (const auto& t : kTargets) {
        const int n = replay(QDir(root).filePath(QLatin1String(t.dir)), t.entry);
        std::printf("%s: %d inputs replayed\n", t.dir, n);
        if (n <= 0)
            ++failed; // an empty or missing corpus would make this test pass on nothing
    }
    return failed == 0 ? 0 : 1;
}
