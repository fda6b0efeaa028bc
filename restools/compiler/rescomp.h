/* The resource compiler bridge's calling contract, shared by the library, its
 * host and the compiler core it drives.
 *
 * The host hands RcInitialize a table of its functions, then compiles a
 * resource script with CompileResourceFile. For each compilation the bridge
 * loads the compiler core, routes all of the core's file input and output
 * through the host's table (or, for a function the host leaves null, through
 * the C library), passes the core's messages and progress on, and reports
 * every failure as one message of its own. One compilation at a time.
 *
 * The core is loaded by full path only: the path in the environment variable
 * RESCOMP_CORE_ENV when set (it must be absolute), else RESCOMP_CORE_FILE in
 * the bridge's own folder. A name is never searched along a library path.
 *
 * The records keep the slot order and field offsets of the original 32-bit
 * contract, with this platform's pointer size: a pointer or function pointer
 * takes sizeof(void*) bytes, and every offset below a pointer moves with it.
 * Both layouts are written out beside each record. Handles, counts, offsets
 * and results are 32-bit. Texts (file names, options, messages) are UTF-8.
 */
#ifndef RESTOOLS_COMPILER_RESCOMP_H
#define RESTOOLS_COMPILER_RESCOMP_H

#include <stdint.h>

#if defined(__GNUC__)
#define RESCOMP_API __attribute__((visibility("default")))
#else
#define RESCOMP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define RESCOMP_CORE_ENV "KVW_TESSEL"
#define RESCOMP_CORE_FILE "tessel.so"

/* A slot of a table that the bridge keeps but never calls. */
typedef void (*TRcUnusedProc)(void);

/* Severity of a host message. */
enum { RC_SEVERITY_MESSAGE = 1, RC_SEVERITY_ERROR = 2, RC_SEVERITY_FAILURE = 3 };

/* The host's answer to a progress call that asks the core to stop. */
enum { RC_PROGRESS_STOP = -1 };

/* The host's functions; a null slot is one the host does not provide.
 * 19 slots: 76 bytes with 4-byte pointers, 152 with 8-byte ones. */
typedef struct TRcHostTable {
  int32_t (*Open)(const char* fileName);                               /* 0: open for the core */
  int32_t (*Create)(const char* fileName);                             /* 1: create for the core */
  int32_t (*Close)(int32_t handle);                                    /* 2 */
  int32_t (*Seek)(int32_t handle, int32_t offset, int32_t origin);     /* 3: new position */
  int32_t (*Read)(int32_t handle, void* buffer, int32_t count);        /* 4: bytes read */
  int32_t (*Write)(int32_t handle, const void* buffer, int32_t count); /* 5: bytes written */
  TRcUnusedProc Reserved6[5];                                          /* 6-10 */
  /* 11: the answer is ignored; Zero is always 0. */
  int32_t (*Message)(int32_t severity, int32_t number, const char* fileName, int32_t first, int32_t second,
                     int32_t zero, const char* text);
  /* 12: One is always 1; Total is Current plus the progress of the earlier
   * compilations. RC_PROGRESS_STOP asks the core to stop. */
  int32_t (*Progress)(int32_t one, const char* fileName, int32_t current, int32_t total);
  TRcUnusedProc Reserved13[6]; /* 13-18 */
} TRcHostTable;

/* The core's file operations, filled by its "GetIOHooks" and given back with
 * "SetIOHooks". The bridge puts its own exports below in every slot. */
typedef struct TRcIOHooks {
  int32_t (*Read)(int32_t handle, void* buffer, int32_t count);
  int32_t (*Write)(int32_t handle, const void* buffer, int32_t count);
  int32_t (*Seek)(int32_t handle, int32_t offset, int32_t origin);
  int32_t (*OpenRead)(const char* fileName);
  int32_t (*OpenStandard)(const char* fileName);
  int32_t (*CreateStandard)(const char* fileName);
  int32_t (*Close)(int32_t handle);
} TRcIOHooks;
typedef void (*TRcGetIOHooks)(TRcIOHooks* hooks); /* "GetIOHooks" */
typedef void (*TRcSetIOHooks)(TRcIOHooks* hooks); /* "SetIOHooks" */

/* The option record handed to the core, packed, little-endian; all bytes not
 * named here are zero.
 *
 *   field           4-byte pointers   8-byte pointers
 *   InputName             0                 0
 *   OutputName            4                 8
 *   Empty2                8                16
 *   IncludePath          12                24
 *   Defines              16                32
 *   Empty5[4]         20-32             40-64
 *   Fixed[3] = 1,2,1  36,40,44          72,76,80
 *   Module               58                94    (pointer-sized)
 *   MultiByte            70               110
 *   CodePage             78               118
 *   size                 82               122
 */
#pragma pack(push, 1)
typedef struct TRcOptions {
  const char* InputName;
  const char* OutputName;
  const char* Empty2;
  const char* IncludePath;
  const char* Defines;
  const char* Empty5[4];
  int32_t Fixed[3];
  uint8_t Zero1[10];
  uintptr_t Module; /* the bridge's module handle, for the core's texts */
  uint8_t Zero2[8];
  int32_t MultiByte; /* 1 on a double-byte system unless changed by "M" */
  uint8_t Zero3[4];
  uint32_t CodePage; /* the system's ANSI code page unless changed by "C" */
} TRcOptions;
#pragma pack(pop)

typedef struct TRcGuid {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} TRcGuid;

/* A negative result is a failure. */
typedef int32_t TRcResult;
#define RC_S_OK 0
#define RC_E_NOINTERFACE ((TRcResult)0x80004002u)

/* The callback object the bridge gives the core, interface
 * {A6326DA0-8EE7-101B-8C94-D2DE1F8EAC24}. Slots 4 and 6 to 9 answer 0;
 * slot 10 stores 1 into Flag and answers 0. */
typedef struct IRcCallback IRcCallback;
typedef struct IRcCallbackVtbl {
  TRcResult (*QueryInterface)(IRcCallback* self, const TRcGuid* iid, void** object);
  uint32_t (*AddRef)(IRcCallback* self);
  uint32_t (*Release)(IRcCallback* self);
  TRcResult (*Message)(IRcCallback* self, int32_t isError, const char* fileName, int32_t first, int32_t second,
                       int32_t number, const char* text);
  TRcResult (*Slot4)(IRcCallback* self, intptr_t a, intptr_t b, intptr_t c);
  /* Stop becomes 1 when the host asks the core to stop. */
  TRcResult (*Progress)(IRcCallback* self, int32_t current, int32_t* stop);
  TRcResult (*Slot6)(IRcCallback* self, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
  TRcResult (*Slot7)(IRcCallback* self, intptr_t a);
  TRcResult (*Slot8)(IRcCallback* self, intptr_t a);
  TRcResult (*Slot9)(IRcCallback* self, intptr_t a, intptr_t b);
  TRcResult (*Slot10)(IRcCallback* self, int32_t* flag);
} IRcCallbackVtbl;
struct IRcCallback {
  const IRcCallbackVtbl* lpVtbl;
};

/* The core's compiler interface {DE627C20-5872-101B-B269-024A2538B865}; the
 * bridge calls the slots named here. */
typedef struct IRcCompiler IRcCompiler;
typedef struct IRcCompilerVtbl {
  TRcResult (*QueryInterface)(IRcCompiler* self, const TRcGuid* iid, void** object);
  uint32_t (*AddRef)(IRcCompiler* self);
  uint32_t (*Release)(IRcCompiler* self);
  TRcResult (*SetOptions)(IRcCompiler* self, const TRcOptions* options); /* 3 */
  TRcResult (*Prepare)(IRcCompiler* self, intptr_t a, intptr_t b);       /* 4: called with 0, 0 */
  TRcResult (*Compile)(IRcCompiler* self);                               /* 5 */
  TRcUnusedProc Reserved6[9];                                            /* 6-14 */
  TRcResult (*GetLastErrorNumber)(IRcCompiler* self, int32_t* number);   /* 15 */
  TRcUnusedProc Reserved16;                                              /* 16 */
  TRcResult (*SetCallback)(IRcCompiler* self, IRcCallback* callback);    /* 17 */
} IRcCompilerVtbl;
struct IRcCompiler {
  const IRcCompilerVtbl* lpVtbl;
};

/* The core's class factory {00000001-0000-0000-C000-000000000046}. */
typedef struct IRcClassFactory IRcClassFactory;
typedef struct IRcClassFactoryVtbl {
  TRcResult (*QueryInterface)(IRcClassFactory* self, const TRcGuid* iid, void** object);
  uint32_t (*AddRef)(IRcClassFactory* self);
  uint32_t (*Release)(IRcClassFactory* self);
  TRcResult (*CreateInstance)(IRcClassFactory* self, void* outer, const TRcGuid* iid, void** object);
  TRcResult (*LockServer)(IRcClassFactory* self, int32_t lock);
} IRcClassFactoryVtbl;
struct IRcClassFactory {
  const IRcClassFactoryVtbl* lpVtbl;
};

/* "DllGetClassObject" of the core, asked for class
 * {132BE1C0-5D1F-101B-B269-024A2538B865}. */
typedef TRcResult (*TRcGetClassObject)(const TRcGuid* clsid, const TRcGuid* iid, void** object);

/* Copies the table; comes before CompileResourceFile, a later call replaces it. */
RESCOMP_API void RcInitialize(const TRcHostTable* table);
/* 1 on success, 0 on failure. Report 0 silences every host message and
 * progress call of this compilation. */
RESCOMP_API uint8_t CompileResourceFile(const char* fileName, const char* options, int32_t report);

/* The core's file operations: the host's function, else the C library's.
 * Results are passed back unchanged; handles are -1 on failure. Without the
 * host, IDEOpenRead opens read-only and IDEOpenStandardFile for reading and
 * writing, both never deleting the file; IDECreateStandardFile creates or
 * truncates a file with mode 0666 under the umask. */
RESCOMP_API int32_t IDEOpenRead(const char* fileName);
RESCOMP_API int32_t IDEOpenStandardFile(const char* fileName);
RESCOMP_API int32_t IDECreateStandardFile(const char* fileName);
RESCOMP_API int32_t IDECloseFile(int32_t handle);
RESCOMP_API int32_t IDESeekFile(int32_t handle, int32_t offset, int32_t origin);
RESCOMP_API int32_t IDEReadFile(int32_t handle, void* buffer, int32_t count);
RESCOMP_API int32_t IDEWriteFile(int32_t handle, const void* buffer, int32_t count);

#ifdef __cplusplus
}
#endif

#endif /* RESTOOLS_COMPILER_RESCOMP_H */
