// The library source of one language's resource-DLL project: an Object Pascal
// library that names the language's file extension and binds, for every
// translated file of the project, the resource line its translator gives,
// with a marker comment per file (uvoresdllmarker.h). Beside it an options
// file (".mqf") whose output folder points back at the source project.
#pragma once

#include "platform/rtl/stringlist.h"
#include "translation/manager/uvocommon.h"

namespace uvonative {

using namespace rtl;

inline const String sNotGeneratedSource = u"\"%s\"不是资源 DLL 向导生成的文件，不能覆盖。";

// Writes <language folder>/<project name><ResourceDLLProjectExt()> and
// answers its path. Forms (".mfm") come first, then ".glx" files, resource
// scripts (".rc") and the rest, each group in list order; every handled entry
// of AFileList is blanked and queued on ReloadQue (inside the host). With
// AddResLine the source binds "*.RES". The ".mqf" beside the source is made
// when missing: from the source project's own ".mqf" of that name when it
// holds "[Compiler]" (an empty "OutputDir=" filled, the resource-DLL and
// extra-file sections dropped), else with only the output folder. The
// options file is always made here, whatever CreateOptionsFile says.
//
// A language folder that is the project's own folder, or a file at the
// source's name that was not written here (its first line is not the
// generator's), is refused with EFCreateError (sNotGeneratedSource) before
// anything is written: the user's own source is never replaced.
//
// The source is written (UTF-8 with byte-order mark, CR LF) as far as it was
// built, and the options file made, also when a translator raised; that
// exception then goes on to the caller, as do failures to write.
String CreatePascalDLL(uvobase::TProj* AProj, uvobase::TLang* ALang, TStrings* AFileList, bool AddResLine,
                       bool CreateOptionsFile);

}  // namespace uvonative
