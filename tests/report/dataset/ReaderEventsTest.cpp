// How the reader walks a text: data sets one after the other, captions,
// names by local name, what stands outside a data set or before its table
// opens, and records posted as they arrive.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"

#include "report/dataset/TQVXMLDataSet.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

namespace {

using jx::test::fieldsOf;
using jx::test::rowsOf;

TEST(ReaderDataSets, CaptionFallsBackToTheIdWhenMissingOrBlank) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<r><dataset id='Main'/><dataset id='Main' caption='   '/><dataset id='Main' caption=' Main '/>"
        "<dataset caption='c'/><dataset id='X' caption='订单'/></r>"));
    const TQVXMLDataSets& sets = *loaded.sets;
    ASSERT_EQ(sets.Count(), 5);
    const QStringList captions = {"Main", "Main", " Main ", "c", "订单"};
    const QStringList names = {"Main", "Main", "Main", "", "X"};
    for (int i = 0; i < sets.Count(); ++i) {
        EXPECT_EQ(sets.GetItem(i).DataSetCaption(), captions[i]);
        EXPECT_EQ(sets.GetItem(i).DataSetName(), names[i]);
        EXPECT_EQ(sets.GetItem(i).DataSet()->Name(), names[i]);
        EXPECT_FALSE(sets.GetItem(i).DataSet()->Active());  // no "fields" end: never opened
    }
    EXPECT_EQ(sets.DataSetNameList(), names);
}

TEST(ReaderDataSets, SeveralDataSetsInOneText) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<?xml version='1.0' encoding='GBK'?>\n"  // the text is read as the UTF-16 it is
        "<data>\n"
        " <dataset id='head'><fields><f id='no'/></fields><tr><td>A-1</td></tr></dataset>\n"
        " <dataset id='rows'><fields><f id='n' dt='integer'/></fields><tr><td>1</td></tr><tr><td>2</td></tr></dataset>\n"
        "</data>"));
    ASSERT_EQ(loaded.sets->Count(), 2);
    EXPECT_EQ(rowsOf(loaded.table(0)), QStringList({"A-1"}));
    EXPECT_EQ(rowsOf(loaded.table(1)), QStringList({"1", "2"}));
}

TEST(ReaderDataSets, ElementsAreKnownByTheirLocalNameOnly) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<x:root xmlns:x='urn:a' xmlns:y='urn:b'><y:dataset y:id='T'><x:fields><x:f x:id='a'/>"
        "<field><y:fieldname>b</y:fieldname></field></x:fields>"
        "<y:tr><x:td>1</x:td><td>2</td></y:tr></y:dataset></x:root>"));
    EXPECT_EQ(loaded.sets->GetItem(0).DataSetName(), QStringLiteral("T"));
    EXPECT_EQ(fieldsOf(loaded.table()), QStringList({"a:text:10::a", "b:text:10::b"}));
    EXPECT_EQ(rowsOf(loaded.table()), QStringList({"1|2"}));
}

TEST(ReaderDataSets, NamesCompareCaseSensitively) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<r><DataSet id='no'/><dataset id='T'><Fields/><fields><F id='x'/><f id='a'/></fields>"
        "<TR><td>ignored</td></TR><tr><TD>no</TD><td>yes</td></tr></dataset></r>"));
    ASSERT_EQ(loaded.sets->Count(), 1);
    EXPECT_EQ(fieldsOf(loaded.table()), QStringList({"a:text:10::a"}));
    EXPECT_EQ(rowsOf(loaded.table()), QStringList({"yes"}));
}

TEST(ReaderDataSets, WhatComesBeforeAnyDataSetIsIgnored) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<r><f id='early'/><fields/><tr><td>1</td><td>2</td></tr>"
        "<dataset id='T'><fields><f id='a'/></fields><tr><td>x</td></tr></dataset></r>"));
    ASSERT_EQ(loaded.sets->Count(), 1);
    EXPECT_EQ(fieldsOf(loaded.table()), QStringList({"a:text:10::a"}));
    EXPECT_EQ(rowsOf(loaded.table()), QStringList({"x"}));
}

TEST(ReaderDataSets, RecordsBeforeTheTableOpensAreIgnored) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<r><dataset id='T'><f id='a'/><tr><td>1</td><td>2</td><td>3</td></tr>"
        "<fields/><tr><td>x</td></tr></dataset></r>"));
    EXPECT_EQ(rowsOf(loaded.table()), QStringList({"x"}));
}

TEST(ReaderDataSets, ValuesOutsideARecordAreIgnored) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<r><dataset id='T'><fields><f id='a'/><f id='b'/></fields><td>lost</td>"
        "<tr><td>1</td></tr><td>late</td></dataset></r>"));
    EXPECT_EQ(rowsOf(loaded.table()), QStringList({"1|∅"}));
}

TEST(ReaderDataSets, LaterElementsBelongToTheDataSetThatStartedLast) {
    const auto loaded = jx::test::loaded(QStringLiteral(
        "<r><dataset id='A'><fields><f id='a'/></fields></dataset>"
        "<tr><td>late</td></tr></r>"));
    EXPECT_EQ(rowsOf(loaded.table()), QStringList({"late"}));
}

TEST(ReaderDataSets, ATableWithoutFieldsTakesEmptyRecords) {
    const auto loaded = jx::test::loaded(QStringLiteral("<r><dataset id='T'><fields/><tr/><tr></tr></dataset></r>"));
    EXPECT_TRUE(loaded.table().Active());
    EXPECT_EQ(loaded.table().RecordCount(), 2);
}

TEST(ReaderDataSets, RecordsArePostedAsTheyArriveSoAFailureKeepsThem) {
    jx::test::RecordedBoxes boxes;
    TQVXMLDataSets sets;
    const QString text = QStringLiteral(
        "<r><dataset id='T'><fields><f id='a'/></fields>"
        "<tr><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td><oops></tr></dataset></r>");
    const QString failure = jx::test::failureOf(sets, text);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("错误：mismatched tag at line 1"))) << failure.toStdString();
    EXPECT_EQ(rowsOf(*sets.GetItem(0).DataSet()), QStringList({"1", "2"}));
    EXPECT_EQ(sets.XML(), text);  // the failed text is kept
}

TEST(ReaderDataSets, EachParseAppendsToTheItemsOfEarlierOnes) {
    TQVXMLDataSets sets;
    sets.setXML(jx::test::dataSetXml(QStringLiteral("<f id='a'/>"), {}, QStringLiteral("First")));
    sets.setXML(QString());  // the empty text parses nothing
    EXPECT_EQ(sets.Count(), 1);
    EXPECT_TRUE(sets.XML().isEmpty());
    sets.setXML(jx::test::dataSetXml(QStringLiteral("<f id='b'/>"), {}, QStringLiteral("Second")));
    EXPECT_EQ(sets.DataSetNameList(), QStringList({"First", "Second"}));
}

} // namespace
