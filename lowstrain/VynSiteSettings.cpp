// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynSiteSettings.h"

#include "datafiles/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Turns the site settings into JSON and back, and keeps them in one file per folder. toJson writes
// only the pile values that are set, and fromJson hands over its result only when the whole text
// has passed its checks. modify ties the two together: it loads the file, applies the caller's
// change and writes everything back, so a file that cannot be read is not overwritten. siteMean
// gathers the calibrated velocities and leaves the outliers to VynSiteMean.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynSiteStore", text);
}

// Written by toJson and demanded by fromJson, so changing it would make existing settings files
// unreadable.
const QLatin1String kFormat("halvix-lowstrain");

// A missing key gives an undefined value, which is not a double, so absence fails here as well.
bool positiveNumber(const QJsonValue& v)
{
    return v.isDouble() && std::isfinite(v.toDouble()) && v.toDouble() > 0.0;
}

// One pile's object; an empty text when it is valid.
QString readPile(const QJsonObject& o, VynPileSettings* s)
{
    // Either of the two keys calls for the full set of three, so a calibration is never taken over
    // in part. A pileLength on its own is ignored.
    if (o.contains(QLatin1String("toeMillis")) || o.contains(QLatin1String("velocity"))) {
        if (!positiveNumber(o.value(QLatin1String("toeMillis")))
            || !positiveNumber(o.value(QLatin1String("velocity")))
            || !positiveNumber(o.value(QLatin1String("pileLength"))))
            return tr("标定须有正的 toeMillis、velocity 和 pileLength");
        s->dToeMillis = o.value(QLatin1String("toeMillis")).toDouble();
        s->dVelocity = o.value(QLatin1String("velocity")).toDouble();
        s->nPileLength = o.value(QLatin1String("pileLength")).toInt();
    }
    if (o.contains(QLatin1String("ampFactor"))) {
        const QJsonValue v = o.value(QLatin1String("ampFactor"));
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return tr("ampFactor 须为数");
        s->bAmpFactorSet = true;
        s->dAmpFactor = v.toDouble();
    }
    if (o.contains(QLatin1String("ampStart"))) {
        const QJsonValue v = o.value(QLatin1String("ampStart"));
        // JSON numbers arrive as doubles, so whole numbers are recognised by comparing with floor:
        // 120 passes, 120.5 is refused.
        if (!v.isDouble() || v.toDouble() < 0.0 || v.toDouble() > 8192.0
            || v.toDouble() != std::floor(v.toDouble()))
            return tr("ampStart 须为 0 到 8192 的整数");
        s->nAmpStart = v.toInt();
    }
    if (o.contains(QLatin1String("excluded"))) {
        const QJsonValue v = o.value(QLatin1String("excluded"));
        if (!v.isArray())
            return tr("excluded 须为击次序号的列表");
        for (const QJsonValue& e : v.toArray()) {
            // The number of blows in the data file is not known here, so only a general range is
            // checked.
            if (!e.isDouble() || e.toDouble() < 0.0 || e.toDouble() > 32767.0
                || e.toDouble() != std::floor(e.toDouble()))
                return tr("excluded 须为击次序号的列表");
            // Repeats are dropped and the list is sorted below, giving the same form as
            // VynSession::setExcluded: [2, 0, 2] becomes {0, 2}.
            if (!s->excluded.contains(e.toInt()))
                s->excluded << e.toInt();
        }
        std::sort(s->excluded.begin(), s->excluded.end());
    }
    return QString();
}

} // namespace

bool VynPileSettings::isEmpty() const
{
    // A start of 0 is a real setting, the first sample; only a negative one means unset.
    return !isCalibrated() && !bAmpFactorSet && nAmpStart < 0 && excluded.isEmpty();
}

void VynSiteSettings::setPile(const QString& fileName, const VynPileSettings& s)
{
    // Storing empty settings removes the entry, so clearing a pile's last value also takes it out
    // of the file.
    if (s.isEmpty())
        piles.remove(fileName);
    else
        piles.insert(fileName, s);
}

// Only the listed files count: a calibration saved for a file no longer in the folder stays in the
// settings but does not enter the mean.
VynSiteMean VynSiteSettings::siteMean(const QStringList& fileNames) const
{
    QVector<QPair<QString, double>> velocities;
    for (const QString& name : fileNames) {
        const VynPileSettings s = pile(name);
        if (s.isCalibrated())
            velocities << qMakePair(name, s.dVelocity);
    }
    return VynSiteMean::of(velocities);
}

namespace VynSiteStore {

QString fileName()
{
    return QStringLiteral("halvix-lowstrain.json");
}

QString pathIn(const QString& folder)
{
    return folder + QLatin1Char('/') + fileName();
}

// Keys this code does not know are not carried along, so a load followed by a save drops them.
QByteArray toJson(const VynSiteSettings& settings)
{
    QJsonObject piles;
    for (auto it = settings.piles.begin(); it != settings.piles.end(); ++it) {
        const VynPileSettings& s = it.value();
        QJsonObject o;
        // The three values are written together because readPile refuses a calibration that lacks
        // one of them.
        if (s.isCalibrated()) {
            o.insert(QStringLiteral("toeMillis"), s.dToeMillis);
            o.insert(QStringLiteral("velocity"), s.dVelocity);
            o.insert(QStringLiteral("pileLength"), s.nPileLength);
        }
        if (s.bAmpFactorSet)
            o.insert(QStringLiteral("ampFactor"), s.dAmpFactor);
        if (s.nAmpStart >= 0)
            o.insert(QStringLiteral("ampStart"), s.nAmpStart);
        if (!s.excluded.isEmpty()) {
            QJsonArray blows;
            for (int b : s.excluded)
                blows.append(b);
            o.insert(QStringLiteral("excluded"), blows);
        }
        piles.insert(it.key(), o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("filter"), settings.bFilter);
    root.insert(QStringLiteral("amplify"), settings.bAmplify);
    root.insert(QStringLiteral("average"), settings.bAverage);
    root.insert(QStringLiteral("piles"), piles);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool fromJson(const QByteArray& bytes, VynSiteSettings* out, QString* error)
{
    // Lets each check below report and return false in one statement; a null error is accepted.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(tr("不是有效的 JSON（第 %1 字节：%2）").arg(parse.offset).arg(parse.errorString()));
    const QJsonObject root = doc.object();
    // object() gives an empty object for a JSON array, so the kind of document is tested as well
    // as the marker.
    if (!doc.isObject() || root.value(QLatin1String("format")).toString() != kFormat)
        return fail(tr("不是本程序的低应变设置文件"));
    // A missing or non-numeric version becomes 0 and is refused by the next test.
    const int version = root.value(QLatin1String("version")).toInt(0);
    if (version < 1)
        return fail(tr("版本号无效"));
    // Refusing a newer file also protects it: modify stops when load fails, so content unknown
    // here is not lost by rewriting.
    if (version > kVersion)
        return fail(tr("由较新版本的程序写入（版本 %1）").arg(version));
    // Filled apart from out, so an error halfway through leaves the caller's settings untouched.
    VynSiteSettings s;
    for (const auto& [key, flag] : {std::pair<const char*, bool*>{"filter", &s.bFilter},
             {"amplify", &s.bAmplify}, {"average", &s.bAverage}}) {
        // A missing switch counts as on, but one of the wrong type is an error, not a silent
        // default.
        const QJsonValue v = root.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isBool())
            return fail(tr("%1 须为 true 或 false").arg(QLatin1String(key)));
        *flag = v.toBool(true);
    }
    const QJsonValue piles = root.value(QLatin1String("piles"));
    if (!piles.isUndefined() && !piles.isObject())
        return fail(tr("piles 须为对象"));
    const QJsonObject pileObject = piles.toObject();
    for (auto it = pileObject.begin(); it != pileObject.end(); ++it) {
        if (!it.value().isObject())
            return fail(tr("%1：须为对象").arg(it.key()));
        VynPileSettings p;
        const QString why = readPile(it.value().toObject(), &p);
        if (!why.isEmpty())
            return fail(tr("%1：%2").arg(it.key(), why));
        // Goes through setPile so that a pile given as {} leaves no entry.
        s.setPile(it.key(), p);
    }
    *out = s;
    return true;
}

FileResult load(const QString& folder, VynSiteSettings* out)
{
    const QString path = pathIn(folder);
    // A folder without a settings file is the normal starting state and yields the defaults with
    // success.
    if (!SafeFile::exists(path)) {
        *out = VynSiteSettings();
        return FileResult();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed,
            tr("无法读取 %1（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    // Our file is a few kilobytes; a huge one is not ours.
    const QByteArray bytes = file.read(4 << 20);
    // The read stops at 4 << 20 = 4194304 bytes; anything left after that means the file is too
    // large, and it is not parsed.
    QString why = file.atEnd() ? QString() : tr("文件过大");
    VynSiteSettings s;
    if (why.isEmpty())
        fromJson(bytes, &s, &why);
    if (!why.isEmpty())
        return FileResult::failure(
            FileResult::OpenFailed, tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(path), why));
    *out = s;
    return FileResult();
}

// Starts from the file as it is now, not from the caller's copy, so entries saved by others since
// the last load survive. A missing file starts from the defaults and is created.
FileResult modify(
    const QString& folder, const std::function<void(VynSiteSettings&)>& change, VynSiteSettings* result)
{
    VynSiteSettings s;
    const FileResult read = load(folder, &s);
    if (!read)
        return read;
    change(s);
    const QString path = pathIn(folder);
    // A file or folder marked read-only is left so, by root too: whoever made it so means it.
    if (!SafeFile::isWritable(folder) || (SafeFile::isRegularFile(path) && !SafeFile::isWritable(path)))
        return FileResult::failure(FileResult::WriteFailed,
            tr("无法写入 %1（文件或其所在文件夹是只读的）").arg(QDir::toNativeSeparators(path)));
    if (!SafeFile::writeWhole(path, toJson(s), true)) {
        // Saved before isLink and tr run, as either may overwrite errno.
        const int error = errno;
        const QString reason = SafeFile::isLink(path) ? tr("该名称是一个符号链接")
                                                      : QString::fromLocal8Bit(std::strerror(error));
        return FileResult::failure(
            FileResult::WriteFailed, tr("无法写入 %1（%2）").arg(QDir::toNativeSeparators(path), reason));
    }
    // Handed out only after the write has succeeded, so the caller never takes unsaved settings
    // for saved ones.
    if (result)
        *result = s;
    return FileResult();
}

} // namespace VynSiteStore
