// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

// The reference vectors made by golden/make_golden.py: numeric CSV, one column per vector, lines
// starting with '#' carry notes ("# found_lag=2").
struct GoldenCsv {
    QVector<QVector<double>> columns;
    QStringList notes;
    bool ok = false;

    static QString dir()
    {
        return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/");
    }

    static GoldenCsv load(const QString& name)
    {
        GoldenCsv csv;
        QFile f(dir() + name);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return csv;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('#'))) {
                csv.notes.append(line.mid(1).trimmed());
                continue;
            }
            const QStringList cells = line.split(QLatin1Char(','));
            if (csv.columns.size() < cells.size())
                csv.columns.resize(cells.size());
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty())
                    csv.columns[c].append(cells[c].toDouble());
        }
        csv.ok = !csv.columns.isEmpty();
        return csv;
    }
};

// Largest difference between got and want over n values, relative to the largest |want| (so a
// tolerance reads as a fraction of the signal's scale).
inline double relativeError(const double* got, const QVector<double>& want, int n)
{
    double scale = 0.0, err = 0.0;
    for (int i = 0; i < n; ++i) {
        scale = std::max(scale, std::fabs(want[i]));
        err = std::max(err, std::fabs(got[i] - want[i]));
    }
    return scale > 0.0 ? err / scale : err;
}
