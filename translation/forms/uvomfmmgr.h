// The form translator's manager of one translated form file: it keeps the
// form's notes in step with the files on disk, decides which items are shown
// and counted, saves the notes and rebuilds the translated form, and runs the
// batch operations. Free helpers take item paths apart and read the
// statistics of a translated form file.
#pragma once

#include "translation/forms/uvomfmcommon.h"
#include "translation/model/uvotranslatormgr.h"

namespace mfm160 {

// clang-format off
// Resource string 65534: "damaged file: <file>: data = <what was wrong>".
inline const String sDamagedFile = u"损坏的文件: %s: 数据 = %s";
// 65533: "invalid record #<n> - object not found: <object path>".
inline const String sInvalidRecordNoObject = u"无效记录 #%d - 没有找到对象: %s";
// 65535: "invalid record #<n> - object out of step: <object path>".
inline const String sInvalidRecordOutOfStep = u"无效记录#%d - 对象不同步: %s";
// 65504: "invalid record: <object path or identifier>".
inline const String sInvalidRecord = u"无效记录: %s";
// clang-format on

// Items whose translation is longer than this are never translated.
inline constexpr std::size_t kMaxLocalizedLength = 20000;

class TMFMMgr : public uvobase::TUVOTranslatorMgr {
 public:
  // Opens the notes of the translated form AFileName and checks them
  // against the files on disk, whatever PerformCheck says.
  TMFMMgr(const String& AFileName, bool PerformCheck);

  uvobase::TColInfo GetColInfo(Integer Index) override;
  // Items to be localized (all with bShowAllProperties) whose status is in
  // Statuses.
  Integer GetItemCount(uvobase::TResStatuses Statuses) override;
  // When the notes or the translated form changed on disk since the notes
  // were saved, merges a changed translated form back through the updater
  // (unless no-merge mode is on) and saves, keeping the recorded date of
  // the original form: a change of the form is still pending for the next
  // update run.
  void CheckStats() override;
  // Pseudo-translates the string items to be localized (never font names),
  // then saves and rebuilds the translated form.
  void EggBuild() override;
  bool IsLineVisible(Integer Index) override;
  bool IsStorable(Integer Index) override;
  // Both texts are well-formed string literals.
  bool IsStringType(Integer Index) override;
  // One CSV line per string item: the translated form's name, the item's
  // identifier, original and translation, each in double quotes, inner
  // double quotes doubled.
  void MakeDictionary(TStrings& SL) override;
  // Drops the items that have no place in the form or are no longer used,
  // then saves.
  void Purge() override;
  // Rebuilds the translated form from the notes in memory.
  void RecreateXlat() override;
  // Checks the item order (warning only), updates the statistics, rebuilds
  // the translated form with CreateXlat, records the translated form's date
  // as the build left it and saves the notes.
  void Save(bool CreateXlat, Cardinal AOrigLCID, Cardinal AXlatLCID, bool IgnoreOrigDateOfFile) override;

  static String ConvertFromRawString(const String& S);
  static String ConvertToRawString(const String& S);
  static String FileNameToNoteName(const String& AFileName);
  static uvobase::TUVOBaseNotesFileClass GetNotesClass();

  // Whether item Index is to be translated. An item whose translation is
  // longer than kMaxLocalizedLength is from then on not to be, and counts
  // as translated.
  bool CanLocalize(Integer Index);
  // Sorts the items by order and shows the first one whose object's items
  // are not together, or that names no object.
  void SaveStringList();

 private:
  ComPtr<uvobase::IUVOFormNotesItem> FormItem(Integer Index);
  void Build();
};

// In an item path such as O:Form1.O:Button1.Caption: the object's name
// (Button1), the object path with its dot (O:Form1.O:Button1.), the first
// property name (Caption; Lines for Lines.Strings[0]).
String GetObjectName(const String& S);
String GetFullObjectName(const String& S);
String GetPropName(const String& S);
// A class as recorded, without its child position and collection mark; with
// DesignClass set, a root class of FormInfo gives FormInfo's design class.
String GetClassName(const String& ClassText, bool DesignClass, const TFormInfo* FormInfo);
// The statistics of a translated form file, from its open manager (checked
// first with PerformCheck) or from one made for the purpose.
uvobase::TFileStats GetStats(const String& AFileName, bool PerformCheck);

// With FormInfo, whether ClassName is its FormClass; without, whether
// ClassName is one of the classes a form, frame or module derives from. Both
// ignore case.
bool UVOIsRootBaseClass(const String& ClassName, const TFormInfo* FormInfo);

}  // namespace mfm160
