// SPDX-License-Identifier: GPL-3.0-or-later
// The result and report dialog in computing mode, on a model made from a sample data file: once
// for a bolt project and once for a cable project, where the bolt-only controls are hidden.
#include "ScreenshotScene.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestDataFile.h"
#include "evaluation/Compactness.h"
#include "evaluation/ui/ZelResultAndReportDlg.h"
#include "tools/samplegen/SampleDataFile.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The largest amplitude in [from, to) of a wave: what a right click near an echo picks.
int peak(const TestDataFile& file, int wave, int from, int to)
{
    const std::int32_t* w = file.wave(wave);
    int best = 0;
    for (int i = std::max(0, from); i < std::min(to, file.sampleCount()); ++i)
        best = std::max(best, std::abs(int(w[i])));
    return best;
}

bool shoot(ScreenshotContext& ctx, bool cable, const QString& fileName)
{
    samplegen::SampleDataFile sample;
    sample.dataTag = cable ? "AACD" : "AABD";
    sample.testNo = cable ? QStringLiteral("MS-07") : QStringLiteral("BQ012");
    sample.testPos = cable ? QStringLiteral("K2+450 右侧锚索") : QStringLiteral("K3+120 左侧边坡");
    sample.designLen = cable ? 9000 : 3000;
    sample.freeLen = cable ? 1200 : 300;
    const QString path = QDir(ctx.workDir()).filePath(sample.testNo + (cable ? ".acd" : ".abd"));
    QString error;
    if (!sample.write(path, &error)) {
        ctx.setError(error);
        return false;
    }
    TestDataFile file;
    const FileResult read = file.read(path);
    if (!read) {
        ctx.setError(read.message());
        return false;
    }

    // The model of the last wave with its marks on the echoes and the two amplitudes picked.
    const int wave = file.waveCount() - 1;
    ModelRecord rec = file.record();
    rec.nHeadPos = sample.headIndex;
    rec.nFreePos = sample.freeEchoIndex();
    rec.nTailPos = sample.bottomEchoIndex();
    rec.nDesignDiameter = cable ? 0 : 25;
    toGb18030(QStringLiteral("2026-11-02"), rec.szInstallDate, 15);
    const int period = int(sample.sampleRate() / sample.pulseHz);
    const int top = peak(file, wave, sample.headIndex, sample.headIndex + period);
    const int bottom = peak(file, wave, sample.bottomEchoIndex(), sample.bottomEchoIndex() + period);
    rec.dAmpRatio = amplitudeRatio(top, bottom);

    ProjectInfoBlock block;
    std::memset(&block, 0, sizeof block);
    block.reset();
    block.byteAt(kBlockTestDate) = 1;

    ZelResultAndReportDlg dialog;
    dialog.setProjectType(cable ? 1 : 0);
    dialog.openFor(rec, block, true);
    dialog.show();
    return ctx.save(&dialog, fileName);
}

bool sceneResultDialog(ScreenshotContext& ctx)
{
    return shoot(ctx, false, QStringLiteral("result-dialog.png"))
        && shoot(ctx, true, QStringLiteral("result-dialog-cable.png"));
}

} // namespace

static const ScreenshotScene resultDialogScene("result-dialog", &sceneResultDialog);
