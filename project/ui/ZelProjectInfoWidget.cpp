// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZelProjectInfoWidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Builds the two lists with their buttons, fills them from names handed in, and turns clicks and
// edits into signals that carry names. The delete buttons only emit: the rows go when the caller
// comes back through removeSelectedTestPoint or removeSelectedModels. Three remembered strings
// feed the buttons: m_strCurTestPoint follows the current row of the test point list,
// m_strClickedName holds the last row clicked in either list, and m_strProjectName gates the Excel
// import. Most button slots are bound by object name at the end of the constructor, once the build
// methods have made and named the widgets.
QPushButton* makeButton(const char* objectName, const QString& text, int height, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedHeight(height);
    return button;
}

// A list that shows at least this many rows whole.
int listHeightForRows(const QListWidget* list, int rows)
{
    // A row counts as the font height plus 4 pixels, and the frame counts twice, for top and
    // bottom. With a font height of 16 and a frame of 1, three rows give 3 * 20 + 2 + 4 = 66.
    return rows * (list->fontMetrics().height() + 4) + 2 * list->frameWidth() + 4;
}

// A long name is cut with "…" in its row; the tool tip shows it whole.
QListWidgetItem* namedItem(const QString& name)
{
    auto* item = new QListWidgetItem(name);
    item->setToolTip(name);
    return item;
}

} // namespace

ZelProjectInfoWidget::ZelProjectInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    // Both lists grow with the room the column has.
    layout->addWidget(buildFileGroup(), 1);
    layout->addWidget(buildModelGroup(), 1);

    // Fires for keyboard moves and changes made by code as well as for clicks. The text is empty
    // when no row is current.
    connect(fileList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        m_strCurTestPoint = text;
        emit sigFileItemChanged(text);
    });
    // itemChanged reports any change of an item's data, so a setText or setToolTip from code also
    // ends up here unless the list's signals are blocked.
    connect(fileList, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* item) { emit sigModTestData(item->text()); });
    connect(fileList, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { m_strClickedName = item->text(); });
    // A click in this list also deselects, so the signal goes out whether the row has just been
    // picked or dropped.
    connect(m_pModelList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_strClickedName = item->text();
        emit sigModelItemChanged(item->text());
    });
    connect(btnAddTestData, &QPushButton::clicked, this, &ZelProjectInfoWidget::sigAddTestData);
    // Binds the slots named on_objectName_signal by searching the children. It has to run after
    // both groups are built, and a widget whose object name no longer matches loses its slot
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
}

ZelProjectInfoWidget::~ZelProjectInfoWidget()
{
    // Our children die after this destructor has run, and an open in-place editor commits its
    // text as it goes: nothing may reach our signals, or the main window's slots, by then.
    fileList->disconnect(this);
    // This also cuts the lambdas, because they were connected with this widget as their context
    // object.
    m_pModelList->disconnect(this);
}

QWidget* ZelProjectInfoWidget::buildFileGroup()
{
    auto* group = new QGroupBox(tr("工程文件列表"), this);
    edtProjectName = new QLineEdit(group);
    edtProjectName->setObjectName(QStringLiteral("edtProjectName"));
    // It only shows the name; an edit here would go nowhere.
    edtProjectName->setReadOnly(true);
    fileList = new QListWidget(group);
    fileList->setObjectName(QStringLiteral("fileList"));
    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList->setMinimumHeight(listHeightForRows(fileList, 3));
    fileList->setTextElideMode(Qt::ElideRight);
    btnAddTestData = makeButton("btnAddTestData", tr("添加测点"), 30, group);
    btnDelTestData = makeButton("btnDelTestData", tr("删除测点"), 30, group);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("工程名："), group));
    nameRow->addWidget(edtProjectName);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnAddTestData);
    buttonRow->addWidget(btnDelTestData);

    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(nameRow);
    layout->addWidget(fileList);
    layout->addLayout(buttonRow);
    return group;
}

QWidget* ZelProjectInfoWidget::buildModelGroup()
{
    auto* group = new QGroupBox(tr("模型列表"), this);
    m_pModelList = new QListWidget(group);
    // A click toggles one item; several models go into one report.
    m_pModelList->setSelectionMode(QAbstractItemView::MultiSelection);
    m_pModelList->setMinimumHeight(listHeightForRows(m_pModelList, 2));
    m_pModelList->setTextElideMode(Qt::ElideRight);
    chkBoxSelectAll = new QCheckBox(tr("全选"), group);
    chkBoxSelectAll->setObjectName(QStringLiteral("chkBoxSelectAll"));
    btnImportExcel = new QPushButton(tr("导入Excel"), group);
    btnImportExcel->setObjectName(QStringLiteral("btnImportExcel"));
    btnDeleteModel = new QPushButton(tr("删除模型"), group);
    btnDeleteModel->setObjectName(QStringLiteral("btnDeleteModel"));
    btnCreateModel = makeButton("btnCreateModel", tr("建立模型"), 40, group);
    btnCreateModel->setIcon(QIcon(QStringLiteral(":/Resources/png/create_model_ali.png")));
    btnCreateModel->setIconSize(QSize(24, 24));
    btnSaveModel = makeButton("btnSaveModel", tr("保存模型"), 40, group);
    btnSaveModel->setIcon(QIcon(QStringLiteral(":/Resources/png/save_model_ali.png")));
    btnSaveModel->setIconSize(QSize(24, 24));

    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(chkBoxSelectAll);
    selectRow->addWidget(btnImportExcel);
    selectRow->addWidget(btnDeleteModel);
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(btnCreateModel);
    modelRow->addWidget(btnSaveModel);

    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_pModelList);
    layout->addLayout(selectRow);
    layout->addLayout(modelRow);
    return group;
}

void ZelProjectInfoWidget::setProjectName(const QString& name)
{
    m_strProjectName = name;
    edtProjectName->setText(name);
    // setText leaves the cursor at the end, which would scroll the start of a long name out of
    // sight.
    edtProjectName->setCursorPosition(0);
    edtProjectName->setToolTip(name);
}

void ZelProjectInfoWidget::setTestPoints(const QStringList& names)
{
    // If a row was current, this makes it none, so sigFileItemChanged goes out with an empty name
    // before the new rows arrive.
    fileList->clear();
    addTestPoints(names);
}

void ZelProjectInfoWidget::addTestPoints(const QStringList& names)
{
    // Every test point can be renamed in place, one added since the project opened too. Flags
    // are set before the item joins the list, so this emits no sigModTestData.
    for (const QString& name : names) {
        auto* item = namedItem(name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        fileList->addItem(item);
    }
}

void ZelProjectInfoWidget::setModelNames(const QStringList& names)
{
    // Plain string order, as the names are: QListWidget's own sort compares locale-aware and
    // would put "a1" before "B2" on one machine and after it on another.
    QStringList sorted = names;
    // Capitals sort before small letters here: a1, B2, A3 become A3, B2, a1.
    sorted.sort(Qt::CaseSensitive);
    m_pModelList->clear();
    for (const QString& name : sorted)
        m_pModelList->addItem(namedItem(name));
}

// Takes the selected test point out of its list together with the model row of the same name.
// Deleting a QListWidgetItem also removes it from its list, so no takeItem is needed. Without a
// selection both lists stay as they are.
void ZelProjectInfoWidget::removeSelectedTestPoint()
{
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    if (selected.isEmpty())
        return;
    // Single selection leaves at most one item here, so last and first mean the same row.
    const QString name = selected.last()->text();
    // The whole name and its case must match: removing P1 leaves the models P10 and p1 alone.
    const QList<QListWidgetItem*> models
        = m_pModelList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!models.isEmpty())
        delete models.first();
    // When the current row goes, the list moves on to another one, and sigFileItemChanged reports
    // its name, or an empty one if the list is now empty.
    qDeleteAll(selected);
}

void ZelProjectInfoWidget::removeSelectedModels()
{
    // selectedItems returns a list of its own, so the selection may shrink during the deletion
    // without disturbing the walk.
    qDeleteAll(m_pModelList->selectedItems());
}

// The selection, not oldName, decides which test point gets the new text; oldName serves to find
// the model row.
void ZelProjectInfoWidget::renameTestPoint(const QString& newName, const QString& oldName)
{
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    if (!selected.isEmpty()) {
        // If the row already shows newName, as after an edit in place, nothing changes and no
        // signal is sent. A different text raises itemChanged and with it sigModTestData.
        selected.first()->setText(newName);
        // Not a rename of its own: itemChanged stands for the user's edit.
        const QSignalBlocker quiet(fileList);
        selected.first()->setToolTip(newName);
    }
    // The test is for null, not for empty: an empty but non-null name still goes to the lookup
    // below.
    if (oldName.isNull())
        return;
    const QList<QListWidgetItem*> models
        = m_pModelList->findItems(oldName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!models.isEmpty()) {
        // No blocker is needed here, as itemChanged of the model list is not connected.
        models.first()->setText(newName);
        models.first()->setToolTip(newName);
    }
}

QString ZelProjectInfoWidget::currentTestPoint() const
{
    // Goes by the selection, not by m_strCurTestPoint, so a row that is current but not selected
    // gives an empty name.
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QStringList ZelProjectInfoWidget::modelNames() const
{
    QStringList names;
    for (int i = 0; i < m_pModelList->count(); ++i)
        names.append(m_pModelList->item(i)->text());
    return names;
}

QStringList ZelProjectInfoWidget::selectedModelNames() const
{
    // The names come in the order selectedItems gives them, which need not be the order of the
    // rows.
    QStringList names;
    for (const QListWidgetItem* item : m_pModelList->selectedItems())
        names.append(item->text());
    return names;
}

void ZelProjectInfoWidget::on_chkBoxSelectAll_stateChanged(int state)
{
    if (state == Qt::Checked)
        m_pModelList->selectAll();
    else
        m_pModelList->clearSelection();
}

void ZelProjectInfoWidget::on_btnImportExcel_clicked()
{
    if (m_strProjectName.isEmpty())
        return;
    // The dialog starts from the project's name: a project P1 suggests P1.xlsx.
    const QString fileName = QFileDialog::getOpenFileName(this, tr("选择导入的Excel文件"),
        m_strProjectName + QStringLiteral(".xlsx"), QStringLiteral("*.xlsx;;*.xls;;"));
    qDebug() << "FileName:" << fileName;
    // A cancelled dialog gives a null name, and the signal is sent all the same, so the receiver
    // has to expect it.
    emit sigImportExcel(fileName);
}

void ZelProjectInfoWidget::on_btnDelTestData_clicked()
{
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    // With nothing selected the signal still goes out, with a null name.
    emit sigDelTestData(selected.isEmpty() ? QString() : selected.last()->text());
}

void ZelProjectInfoWidget::on_btnCreateModel_clicked()
{
    emit sigCreateModel(m_strCurTestPoint);
}

void ZelProjectInfoWidget::on_btnSaveModel_clicked()
{
    // Carries the name last clicked, not the selection; it is empty until a row has been clicked.
    emit sigSaveModel(m_strClickedName);
}

void ZelProjectInfoWidget::on_btnDeleteModel_clicked()
{
    emit sigDeleteModel(m_strClickedName);
}
