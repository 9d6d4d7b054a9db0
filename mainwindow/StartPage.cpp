// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/StartPage.h"

#include "datafiles/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Builds the page once and refills its two lists of flat buttons from stored data:
// setRecentFiles() and setSamples() replace a list and call rebuild(), which empties both boxes
// and creates their contents anew. A click on a list button only emits a signal with the file's
// path. The static functions need no page: findSamples() searches folders such as those from
// sampleFolders(), and workingCopy() turns a sample's path into the path of a copy the user can
// change.
QPushButton* linkButton(const QString& title, const QString& detail, const QString& objectName)
{
    auto* b = new QPushButton(title + QStringLiteral("\n") + detail);
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(detail);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border: 1px solid "
                                    "transparent; border-radius: 3px; }"
                                    "QPushButton:hover { border-color: #9bb7d9; background: #eaf2fc; }"));
    return b;
}

QLabel* heading(const QString& text)
{
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// takeAt() hands the layout item over to the caller but leaves its widget alive under the page, so
// both are deleted here. An item without a widget gives null, which delete accepts.
void clearBox(QVBoxLayout* box)
{
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

StartPage::StartPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    setAutoFillBackground(true);
    auto* title = new QLabel(tr("Halvix 声波反射信号分析处理软件"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.8);
    title->setFont(tf);
    auto* hint = new QLabel(tr("打开一个工程文件（.abp、.acp、.agp）、采集数据文件或低应变文件开始工作。"));
    hint->setWordWrap(true);
    m_pOpen = new QPushButton(tr("打开工程…"));
    m_pOpen->setObjectName(QStringLiteral("btnStartOpen"));
    // Multiplying before dividing keeps the integer result close to one and a half times: a hint
    // of 25 gives 75 / 2 = 37.
    m_pOpen->setMinimumHeight(m_pOpen->sizeHint().height() * 3 / 2);
    m_pOpen->setMinimumWidth(m_pOpen->fontMetrics().horizontalAdvance(m_pOpen->text()) * 2);
    connect(m_pOpen, &QPushButton::clicked, this, &StartPage::sigOpenProject);

    m_pRecentBox = new QVBoxLayout;
    m_pRecentBox->setSpacing(2);
    m_pSampleBox = new QVBoxLayout;
    m_pSampleBox->setSpacing(2);

    auto* columns = new QGridLayout;
    columns->setHorizontalSpacing(40);
    columns->addWidget(heading(tr("最近打开的文件")), 0, 0);
    columns->addWidget(heading(tr("示例工程")), 0, 1);
    columns->addLayout(m_pRecentBox, 1, 0, Qt::AlignTop);
    columns->addLayout(m_pSampleBox, 1, 1, Qt::AlignTop);
    // The recent files get the larger share of the width, 3 to 2, as their full paths make wider
    // buttons.
    columns->setColumnStretch(0, 3);
    columns->setColumnStretch(1, 2);

    auto* inner = new QVBoxLayout;
    inner->setSpacing(14);
    inner->addWidget(title);
    inner->addWidget(hint);
    inner->addWidget(m_pOpen, 0, Qt::AlignLeft);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    inner->addWidget(rule);
    inner->addLayout(columns);
    inner->addStretch(1);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 24);
    outer->addLayout(inner, 1);
    outer->addStretch(0);
    // Both lists are still empty, so this puts the "none" labels in place until the setters are
    // called.
    rebuild();
}

void StartPage::setRecentFiles(const QStringList& files)
{
    // The same files in the same order keep their buttons. A mere change of order counts as a
    // difference and rebuilds both columns.
    if (files == m_recent && m_pRecentBox->count() > 0)
        return;
    m_recent = files;
    rebuild();
}

void StartPage::setSamples(const QVector<Sample>& samples)
{
    m_samples = samples;
    rebuild();
}

void StartPage::rebuild()
{
    clearBox(m_pRecentBox);
    clearBox(m_pSampleBox);
    for (int i = 0; i < m_recent.size(); ++i) {
        // The lambda below captures this copy by value, so a click sends the right path whatever
        // happens to m_recent later.
        const QString path = m_recent[i];
        // Object names count from 1, so m_recent[0] becomes btnRecent1.
        QPushButton* b = linkButton(QFileInfo(path).fileName(), QDir::toNativeSeparators(path),
            QStringLiteral("btnRecent%1").arg(i + 1));
        connect(b, &QPushButton::clicked, this, [this, path] { emit sigOpenFile(path); });
        m_pRecentBox->addWidget(b);
    }
    if (m_recent.isEmpty())
        m_pRecentBox->addWidget(new QLabel(tr("（无）")));
    for (int i = 0; i < m_samples.size(); ++i) {
        const QString path = m_samples[i].strFile;
        QPushButton* b = linkButton(
            m_samples[i].strTitle, QFileInfo(path).fileName(), QStringLiteral("btnSample%1").arg(i + 1));
        connect(b, &QPushButton::clicked, this, [this, path] { emit sigOpenSample(path); });
        m_pSampleBox->addWidget(b);
    }
    if (m_samples.isEmpty())
        m_pSampleBox->addWidget(new QLabel(tr("（未安装示例工程）")));
}

QStringList StartPage::sampleFolders()
{
    // The order matters: findSamples() stops at the first folder that yields a site.
    QStringList folders{
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/halvix/examples"),
        QStringLiteral("/usr/share/doc/halvix/examples")};
#ifdef HALVIX_SOURCE_EXAMPLES
    folders << QStringLiteral(HALVIX_SOURCE_EXAMPLES);
#endif
    return folders;
}

// Results of several folders are not merged, so a site installed in two places is listed once. If
// the first folder is absent or has no usable subfolder, the second is tried, and so on.
QVector<StartPage::Sample> StartPage::findSamples(const QStringList& folders)
{
    for (const QString& folder : folders) {
        QVector<Sample> found;
        const QFileInfoList sites = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& site : sites) {
            const QDir dir(site.filePath());
            const QStringList projects
                = dir.entryList({QStringLiteral("*.abp"), QStringLiteral("*.acp"), QStringLiteral("*.agp")},
                    QDir::Files, QDir::Name);
            // A project file wins over .vyn files in the same subfolder, and only the first by
            // name is offered: with a.acp and b.abp present, a.acp is taken.
            if (!projects.isEmpty()) {
                const QString file = dir.filePath(projects.first());
                ProjectFile p;
                // The folder's name stands in when the project can't be read, is not valid or has
                // no project name; the site is listed all the same.
                QString title = site.fileName();
                if (p.read(file) && p.isValid() && !p.block().text(ProjectInfoBlock::ProjectName).isEmpty())
                    title = p.block().text(ProjectInfoBlock::ProjectName);
                found.append({file, title});
                continue;
            }
            const QStringList piles = dir.entryList({QStringLiteral("*.vyn")}, QDir::Files, QDir::Name);
            if (!piles.isEmpty())
                found.append({dir.filePath(piles.first()), tr("低应变桩基检测示例")});
        }
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Only names the folder; workingCopy() creates it when a sample is first copied.
QString StartPage::defaultCopiesDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/examples");
}

// The copy keeps the names of the site's folder and file: examples/siteA/a.abp with copiesDir C
// becomes C/siteA/a.abp. Two sites whose folders have the same name would therefore share one
// copy.
QString StartPage::workingCopy(const QString& sampleFile, const QString& copiesDir, QString* error)
{
    const QFileInfo info(sampleFile);
    const QDir site = info.absoluteDir();
    const QString target = copiesDir + QLatin1Char('/') + site.dirName();
    const QString copy = target + QLatin1Char('/') + info.fileName();
    if (QFileInfo(copy).isFile())
        return copy;
    // Fills in the reason if the caller gave a place for it and returns the empty string that
    // signals failure, so each error exit is one return.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    // A folder without the expected file may still hold the user's work, so it is reported rather
    // than overwritten.
    if (QFileInfo::exists(target))
        return fail(tr("示例文件夹“%1”已存在，但其中没有%2。")
                        .arg(QDir::toNativeSeparators(target), info.fileName()));
    // Copied under a temporary name and renamed: a copy cut short is never taken for the site.
    const QString part = target + QStringLiteral(".part");
    // Leftovers of an interrupted run must go first, because QFile::copy() does not overwrite an
    // existing file.
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part))
        return fail(tr("无法创建文件夹“%1”。").arg(QDir::toNativeSeparators(part)));
    QDirIterator it(
        site.absolutePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The path relative to the site keeps the subfolders: siteA/data/x.vyn goes to
        // siteA.part/data/x.vyn.
        const QString to = part + QLatin1Char('/') + site.relativeFilePath(from);
        // The parent folder is made before each file, so the copy does not depend on the iterator
        // giving folders first. mkpath() also succeeds when the folder exists.
        const bool ok = it.fileInfo().isDir()
            ? QDir().mkpath(to)
            : QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::copy(from, to);
        // The installed files are read-only; the copy is the user's to change.
        if (ok && !it.fileInfo().isDir())
            QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
        if (!ok) {
            QDir(part).removeRecursively();
            return fail(tr("无法复制示例文件“%1”。").arg(QDir::toNativeSeparators(from)));
        }
    }
    // Both names lie in the same parent folder, so this is a plain rename. Until it succeeds the
    // target does not exist, and a later call starts the copy again.
    if (!QDir().rename(part, target)) {
        QDir(part).removeRecursively();
        return fail(tr("无法创建文件夹“%1”。").arg(QDir::toNativeSeparators(target)));
    }
    return copy;
}
