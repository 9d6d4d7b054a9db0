// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplegen/SampleSite.h"

#include "base/Gb18030.h"
#include "datafiles/TestDataFile.h"

#include <QBuffer>
#include <QDir>
#include <QTextCodec>

#include <cstring>

namespace samplegen {

namespace {

// Builds example test sites in memory and writes each as a folder of data files with a project
// file beside them. The example builders fill a list of points with geometry, seeds and, for some,
// evaluation values; no model is made at that stage. project() makes the models, each by turning
// its point's data into bytes and reading them back, and write() saves the data files before the
// project. Because models are made anew on each project() call, a point may be changed freely
// until then.
const char* const kDataSuffixes[] = {".abd", ".acd", ".agd"};
// Both tables are indexed by the site's kind, 0 to 2, and must keep the same order: kind 1 pairs
// .acd data files with an .acp project.
const char* const kProjectSuffixes[] = {".abp", ".acp", ".agp"};

// Serialises the point's data and parses it again, so that the record starts from what the reader
// takes out of such a file. Marks, velocities and evaluation values are then written over that
// copy before it is joined with the samples of the chosen wave.
SampleModel makeModel(const SamplePoint& point, int kind)
{
    TestDataFile file;
    QBuffer buffer;
    buffer.setData(point.data.toBytes());
    buffer.open(QIODevice::ReadOnly);
    file.read(buffer);
    // A modelWave past the end picks the last wave and a negative one the first: with four waves,
    // 7 becomes 3.
    const int wave = qBound(0, point.modelWave, file.waveCount() - 1);
    ModelRecord rec = file.record();
    const TestDataFile::AutoMarks marks = file.autoMarks().value(wave);
    // The head mark is the reader's own for this wave; the free-end and bottom marks come from the
    // point's data description and do not depend on the wave chosen.
    rec.nHeadPos = marks.head;
    rec.nFreePos = point.data.freeEchoIndex();
    rec.nTailPos = point.data.bottomEchoIndex();
    rec.nTubePos = std::int16_t(kind == 1 ? point.data.freeEchoIndex() : 0);
    rec.nFreeSegV = std::uint32_t(point.data.v1);
    rec.nConcreteSegV = std::uint32_t(point.data.v2);
    rec.nFlawNum = point.flaws.size();
    for (int i = 0; i < point.flaws.size() && i < kMaxFlaws; ++i) {
        const QVector<int>& f = point.flaws[i];
        // QVector::value() gives 0 for a missing entry, so a defect listed as {420, 470} gets type
        // 0 and level 0.
        rec.flaws[i].nStart = f.value(0);
        rec.flaws[i].nEnd = f.value(1);
        rec.flaws[i].nType = f.value(2);
        rec.flaws[i].nLevel = f.value(3);
    }
    // The ratio is copied as given, not measured from the wave, so whoever describes a point has
    // to keep it plausible for the echo in its data.
    rec.dAmpRatio = point.ampRatio;
    rec.fCompactness = point.compactness;
    rec.nQualityGrade = std::uint8_t(point.qualityGrade);
    rec.nRockGrade = 2;
    // Lengths are millimetres in the point and metres in the record: a freeLen of 600 becomes 0.6.
    rec.fExposedLen = float(point.data.freeLen) / 1000.0f;
    rec.fReserved299 = 0.0f;
    rec.bCustomLen = 0;
    // Kind 2 shares the bolt's value here; cables alone differ.
    rec.nDesignDiameter = kind == 1 ? 130 : 28;
    toGb18030(point.resultDesc, rec.szResultDesc, int(sizeof rec.szResultDesc) - 1);
    toGb18030(point.installDate, rec.szInstallDate, int(sizeof rec.szInstallDate) - 1);
    // The record began as a copy of the one read from the file, so the whole array is cleared to
    // leave nothing of that name behind.
    std::memset(rec.szBoltTypeName, 0, sizeof rec.szBoltTypeName);
    return SampleProject::modelFromWave(point.data.testNo, rec, file.blocks()[wave]->data());
}

// Fields not passed in keep their defaults, and the point stays unmodelled until model() is called
// on it. Both lengths are in millimetres.
SamplePoint point(const QString& testNo, const QString& pos, int designLen, int freeLen, std::uint32_t seed)
{
    SamplePoint p;
    p.data.testNo = testNo;
    p.data.testPos = pos;
    p.data.designLen = designLen;
    p.data.freeLen = freeLen;
    p.data.seed = seed;
    return p;
}

// Stores what makeModel() will need later and computes nothing, so the point's data may still
// change after this call. Defects are not touched; callers set flaws themselves, before or after.
void model(SamplePoint& p, int wave, double ratio, float compactness, int grade, const QString& desc)
{
    p.modelled = true;
    p.modelWave = wave;
    p.ampRatio = ratio;
    p.compactness = compactness;
    p.qualityGrade = grade;
    p.resultDesc = desc;
    p.installDate = QStringLiteral("2026-11-18");
}

} // namespace

// Each point is listed by its test number, but only the modelled ones add a model; both lists
// follow the order of points.
SampleProject SampleSite::project() const
{
    SampleProject p;
    p.kind = kind;
    p.block = block;
    for (const SamplePoint& point : points) {
        p.testPoints.append(point.data.testNo);
        if (point.modelled)
            p.models.append(makeModel(point, kind));
    }
    return p;
}

// Stops at the first file that fails and returns false; files written before it stay on disk. The
// project comes last, so it is not written when a data file has failed.
bool SampleSite::write(const QString& parentDir, QString* error) const
{
    const QString dir = parentDir + QLatin1Char('/') + name;
    // mkpath() also succeeds when the folder already exists, so a site can be written again to the
    // same place.
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    // Keeps the index inside the suffix tables: a kind outside 0 to 2 gets the bolt suffixes,
    // while project() still passes on the kind as it stands.
    const int k = (kind >= 0 && kind <= 2) ? kind : 0;
    for (const SamplePoint& point : points)
        if (!point.data.write(
                dir + QLatin1Char('/') + point.data.testNo + QLatin1String(kDataSuffixes[k]), error))
            return false;
    return project().write(dir + QLatin1Char('/') + name + QLatin1String(kProjectSuffixes[k]), error);
}

SampleSite SampleSite::anchorBoltExample()
{
    SampleSite site;
    site.name = QStringLiteral("anchor-bolt");
    site.kind = 0;
    site.block.setText(ProjectInfoBlock::ProjectName, QStringLiteral("示例高速公路边坡锚固工程"));
    site.block.setText(ProjectInfoBlock::ItemName, QStringLiteral("K12+100至K12+400段"));
    site.block.setText(ProjectInfoBlock::UnitName, QStringLiteral("左侧边坡锚杆"));
    site.block.setText(ProjectInfoBlock::ReportNo, QStringLiteral("HX-2026-0012"));
    site.block.setText(ProjectInfoBlock::Tester, QStringLiteral("王工"));
    const struct {
        const char* no;
        const char* pos;
        int design, free;
    } rows[] = {
        {"M01", "K12+120 左侧边坡 第一排", 3000, 600},
        {"M02", "K12+140 左侧边坡 第一排", 3000, 650},
        {"M03", "K12+160 左侧边坡 第二排", 4000, 700},
        {"M04", "K12+180 左侧边坡 第二排", 4000, 600},
        {"M05", "K12+200 左侧边坡 第三排", 4500, 800},
        {"M06", "K12+220 左侧边坡 第三排", 4500, 750},
        {"M07", "K12+240 右侧边坡 第一排", 3500, 600},
        {"M08", "K12+260 右侧边坡 第一排", 3500, 700},
    };
    // Seeds are handed out in row order, 11 for M01 up to 18 for M08, so inserting or moving a row
    // changes the seeds of the rows after it.
    std::uint32_t seed = 11;
    for (const auto& r : rows) {
        SamplePoint p = point(QLatin1String(r.no), QString::fromUtf8(r.pos), r.design, r.free, seed++);
        p.data.pulseHz = 10000.0; // a short pulse, so that the free-end echo stands apart from it
        site.points.append(p);
    }
    // Points are addressed by position from here on: index 3 is M04. A change in the order of the
    // rows has to be carried into these indices.
    site.points[3].data.bottomEcho = 0.45; // a poorly grouted bolt: strong bottom echo
    // The compactness and class of each model are what the result dialog computes from its ratio
    // and the lengths of its marks (a test holds them to it).
    model(site.points[0], 0, 0.18, 91.0f, 0, QStringLiteral("锚杆长度满足设计要求，注浆饱满，锚固质量Ⅰ类。"));
    model(
        site.points[2], 2, 0.24, 86.0f, 1, QStringLiteral("锚杆长度满足设计要求，注浆较饱满，锚固质量Ⅱ类。"));
    // The ratio repeats the bottomEcho of 0.45 set above; the two are separate fields and have to
    // be changed together.
    model(site.points[3], 1, 0.45, 78.0f, 2, QStringLiteral("底部反射明显，注浆不饱满，锚固质量Ⅲ类。"));
    site.points[3].flaws = {{420, 470, 0, 1}};
    model(site.points[5], 0, 0.17, 90.0f, 0, QStringLiteral("锚杆长度满足设计要求，注浆饱满，锚固质量Ⅰ类。"));
    return site;
}

SampleSite SampleSite::anchorCableExample()
{
    SampleSite site;
    site.name = QStringLiteral("anchor-cable");
    site.kind = 1;
    site.block.setText(ProjectInfoBlock::ProjectName, QStringLiteral("示例水电站厂房边坡锚索工程"));
    site.block.setText(ProjectInfoBlock::ItemName, QStringLiteral("进水口边坡"));
    site.block.setText(ProjectInfoBlock::UnitName, QStringLiteral("预应力锚索"));
    site.block.setText(ProjectInfoBlock::ReportNo, QStringLiteral("HX-2026-0013"));
    site.block.setText(ProjectInfoBlock::Tester, QStringLiteral("赵工"));
    const struct {
        const char* no;
        const char* pos;
        int design, free;
    } rows[] = {
        {"MS01", "进水口边坡 高程1250 第1孔", 15000, 5000},
        {"MS02", "进水口边坡 高程1250 第2孔", 15000, 5000},
        {"MS03", "进水口边坡 高程1250 第3孔", 18000, 6000},
        {"MS04", "进水口边坡 高程1265 第1孔", 18000, 6000},
        {"MS05", "进水口边坡 高程1265 第2孔", 20000, 7000},
        {"MS06", "进水口边坡 高程1265 第3孔", 20000, 7000},
        {"MS07", "进水口边坡 高程1280 第1孔", 16000, 5500},
        {"MS08", "进水口边坡 高程1280 第2孔", 16000, 5500},
    };
    std::uint32_t seed = 31;
    for (const auto& r : rows) {
        SamplePoint p = point(QLatin1String(r.no), QString::fromUtf8(r.pos), r.design, r.free, seed++);
        p.data.newLayout = true;
        p.data.dataTag = "AACD";
        p.data.rateCode = 1; // 200 kHz: a 20 m cable's echoes need a long record
        // 4096 samples at 200 kHz last 20.48 ms. The bottom echo of MS05 (20 m, 7 m of it free)
        // comes 2*7/5000 + 2*13/4300 s = 8.85 ms after the head at sample 40, that is near sample
        // 1809, well inside the record.
        p.data.sampleNum = 4096;
        p.data.headIndex = 40;
        p.data.pulseHz = 2500.0;
        p.data.v1 = 5000;
        p.data.v2 = 4300;
        p.data.testDate = QStringLiteral("2026-12-02");
        site.points.append(p);
    }
    // Long cables: the length correction divides the ratio by 0.3.
    model(site.points[0], 0, 0.05, 91.0f, 0, QStringLiteral("锚索长度满足设计要求，注浆饱满，锚固质量Ⅰ类。"));
    model(site.points[4], 3, 0.08, 86.0f, 1, QStringLiteral("锚固段局部注浆欠饱满，锚固质量Ⅱ类。"));
    // Both inside the anchored segment (free end at sample 600, bottom at 1809).
    site.points[4].flaws = {{1000, 1100, 0, 0}, {1300, 1360, 1, 1}};
    model(
        site.points[7], 0, 0.055, 90.0f, 0, QStringLiteral("锚索长度满足设计要求，注浆饱满，锚固质量Ⅰ类。"));
    return site;
}

// Draws on the four modelled and four plain points of the bolt example as templates. When models
// is at least points, every point is modelled.
SampleSite SampleSite::largeBoltSite(int points, int models)
{
    const SampleSite example = anchorBoltExample();
    QVector<SamplePoint> modelled, plain;
    for (const SamplePoint& p : example.points)
        (p.modelled ? modelled : plain).append(p);
    SampleSite site;
    site.name = QStringLiteral("bolts-%1").arg(points);
    site.kind = 0;
    site.block = example.block;
    for (int i = 0; i < points; ++i) {
        // Each group is cycled through by remainder: with six models, points 4 and 5 take the
        // templates of points 0 and 1 again.
        SamplePoint p = i < models ? modelled[i % modelled.size()] : plain[i % plain.size()];
        // The number names the data file, so it must differ from point to point; it is padded to
        // three digits, and 1000 would simply become M1000.
        p.data.testNo = QStringLiteral("M%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        // Copies of one template would otherwise share its seed.
        p.data.seed = std::uint32_t(1000 + i);
        site.points.append(p);
    }
    return site;
}

QString SampleSite::textOfBytes(const QString& seed, int maxBytes)
{
    QString out;
    int bytes = 0;
    // An empty seed skips this loop, which also avoids the remainder by zero; the text then
    // consists of digits alone.
    for (int i = 0; !seed.isEmpty(); ++i) {
        const QChar c = seed.at(i % seed.size());
        const int n = QTextCodec::codecForName("GB18030")->fromUnicode(QString(c)).size();
        // A character that would overshoot is left out whole. For 39 bytes of two-byte ideographs,
        // 19 fit in 38 bytes and the loop below adds a single 0.
        if (bytes + n > maxBytes)
            break;
        out += c;
        bytes += n;
    }
    // Digits take one byte each in GB18030, so the filler ends exactly at the limit.
    for (int d = 0; bytes < maxBytes; ++d, ++bytes)
        out += QChar('0' + d % 10);
    return out;
}

SampleSite SampleSite::longTextsSite(bool latin)
{
    SampleSite site;
    site.name = latin ? QStringLiteral("long-texts-latin") : QStringLiteral("long-texts");
    site.kind = 0;
    // In the Latin variant the ideographs passed in are ignored and the same capitals fill each
    // text, at an unchanged byte count.
    auto text = [latin](const char* ideographs, int bytes) {
        return textOfBytes(latin ? QStringLiteral("WMW MWWM WWMW ") : QString::fromUtf8(ideographs), bytes);
    };
    const struct {
        ProjectInfoBlock::Slot slot;
        const char* seed;
    } fields[] = {
        {ProjectInfoBlock::ProjectName, "示例省示例市至示例县高速公路边坡锚固工程"},
        {ProjectInfoBlock::ItemName, "第三合同段左侧边坡上部加固及防护项目"},
        {ProjectInfoBlock::UnitName, "全长粘结型砂浆锚杆第二分部工程单元"},
        {ProjectInfoBlock::Instrument, "声波反射锚杆无损检测仪型号规格"},
        {ProjectInfoBlock::Standard, "锚杆锚固质量无损检测技术规程行业标准"},
        {ProjectInfoBlock::Constructor, "示例路桥建设集团有限公司第四工程处"},
        {ProjectInfoBlock::Supervisor, "示例交通工程监理咨询有限责任公司"},
        {ProjectInfoBlock::TestingOrg, "示例省建设工程质量安全检测中心站"},
        {ProjectInfoBlock::ReportNo, "检测报告编号年度字第号"},
        {ProjectInfoBlock::Tester, "检测人员姓名欧阳司马上官诸葛"},
        {ProjectInfoBlock::Interpreter, "解释人员姓名长孙慕容皇甫东方"},
        {ProjectInfoBlock::Checker, "校核人员姓名令狐独孤公孙西门"},
    };
    for (const auto& f : fields)
        site.block.setText(f.slot, text(f.seed, 39));
    // The description as a sentence: 239 bytes of capitals fill no report cell; they are cut.
    const QString description = latin
        ? textOfBytes(QStringLiteral("Bolt length meets the design, grout full and dense, bottom echo "
                                     "clear, no defect along the anchored length; quality class I. "),
            239)
        : text("锚杆长度满足设计要求，杆体注浆饱满密实，底端反射清晰可见，锚固段未见明显缺陷，综合判定锚固质"
               "量等级为"
               "合格，建议按设计进行验收并做好记录存档备查。",
            239);
    for (int i = 0; i < 4; ++i) {
        // Unique in their last bytes: each is a test point's name.
        const QString name
            = text("锚杆超长编号示例检测点第", 29) + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // The name is 29 bytes of text and two digits, 31 in all. In ideographs that is fourteen
        // characters, one filler digit and the number 01 to 04.
        SamplePoint p = point(name, text("边坡第三排左侧第十二号锚杆位置附近区域", 39), 18000, 1000, 41 + i);
        p.data.newLayout = true; // the old layout's test number holds ten bytes
        p.data.sampleNum = 4096;
        p.data.pulseHz = 10000.0;
        model(p, 0, 0.21, 92.0f, 0, description);
        // Steps of 160 samples leave a gap of 60 between defects. With ten of them the last runs
        // from 3640 to 3740, still inside the 4096 samples.
        for (int k = 0; k < kMaxFlaws; ++k)
            p.flaws.append({2200 + 160 * k, 2300 + 160 * k, 0, 3}); // 不密实, 很严重, past 10 m
        site.points.append(p);
    }
    return site;
}

} // namespace samplegen
