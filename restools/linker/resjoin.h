/* The resource linker's calling contract, shared by the library and its host.
 *
 * The host links compiled resource files (".res") into one resource section:
 * GetResObjSize reads, merges and lays out the inputs and answers the
 * section's size; WriteResObj then writes the section where the host placed
 * it, or BindToExe writes it into an existing 32-bit executable image instead.
 * RemoveFromExe takes the resource section out of an image. The library does
 * no file input or output of its own: every open, read, write, seek and
 * message goes through the host's table. It serves one link at a time and
 * keeps that link's state between the calls.
 *
 * The records keep the field order of the original 32-bit contract with
 * native pointer sizes. Texts (file names and messages) are UTF-8.
 */
#ifndef RESTOOLS_LINKER_RESJOIN_H
#define RESTOOLS_LINKER_RESJOIN_H

#include <stdint.h>

#if defined(__GNUC__)
#define RESJOIN_API __attribute__((visibility("default")))
#else
#define RESJOIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* TResjoinParams.Flags */
enum {
  RESJOIN_VERBOSE = 0x01,         /* listing lines as information messages */
  RESJOIN_CHECK_ONLY = 0x02,      /* read and merge only; nothing is laid out or written */
  RESJOIN_SEPARATE_OUTPUT = 0x04, /* the bound image goes to OutputName, the image stays */
  RESJOIN_ACCEPT_16BIT = 0x08,    /* accept a 16-bit file holding one named raw-data resource */
  RESJOIN_QUIET_FIRST = 0x20      /* no duplicate warnings involving the first input file */
};

/* TResjoinMessage.Kind */
enum { RESJOIN_FATAL = 0, RESJOIN_ERROR = 1, RESJOIN_WARNING = 2, RESJOIN_INFORMATION = 5 };

/* The mode the library opens files with (read, binary), and the seek origins it uses. */
enum { RESJOIN_OPEN_READ = 0x8000 };
enum { RESJOIN_SEEK_START = 0, RESJOIN_SEEK_CURRENT = 1 };

/* Size of the library's file name buffers: names must be shorter. */
enum { RESJOIN_NAME_BUFFER = 768 };

/* One message: Number points to the message number, or is null for information. */
typedef struct TResjoinMessage {
  const char* Text;
  int32_t Kind;
  int32_t Reserved[3];
  const uint32_t* Number;
} TResjoinMessage;

/* The host's file operations. Handles are integers; -1 means failure. */
typedef struct TResjoinHostTable {
  /* The name a message shows for the file behind Handle. */
  const char* (*NameOfHandle)(int32_t handle);
  int32_t (*Open)(const char* fileName, int32_t mode);
  int32_t (*Close)(int32_t handle);
  /* Bytes read at the current position, or -1. */
  int32_t (*Read)(int32_t handle, void* buffer, int32_t count);
  /* Bytes written, or -1. */
  int32_t (*Write)(int32_t handle, const void* buffer, int32_t count);
  /* The file's time stamp and size; -1 on failure. */
  int32_t (*TimeAndSize)(int32_t handle, uint32_t* timeStamp, uint32_t* size);
  /* The new position, or -1; (0, RESJOIN_SEEK_CURRENT) asks the position. */
  int32_t (*Seek)(int32_t handle, int32_t offset, int32_t origin);
  /* Creates (or truncates) a file for writing. */
  int32_t (*Create)(const char* fileName);
  /* Buffer (RESJOIN_NAME_BUFFER bytes) holds a folder name ending in a
   * separator; creates a new file there and writes its name into Buffer. */
  int32_t (*CreateTemporary)(char* buffer);
  /* Delivers one message; some exports pass its answer back. */
  int32_t (*Message)(const TResjoinMessage* message);
} TResjoinHostTable;

/* One input file name; the list's order is the link order. */
typedef struct TResjoinInputNode {
  const char* Name;
  const struct TResjoinInputNode* Next;
} TResjoinInputNode;

typedef struct TResjoinParams {
  uint32_t Flags;
  uint32_t FileAlignment;    /* set from the image by the binder */
  uint32_t SectionAlignment; /* set from the image by the binder */
  const TResjoinInputNode* Inputs;
  uint32_t SectionSize;       /* out of GetResObjSize, in for WriteResObj */
  int32_t OutputHandle;       /* where WriteResObj writes; set by the binder */
  uint32_t SectionAddress;    /* relative virtual address of the section */
  uint32_t SectionFileOffset; /* where the section starts in the output */
  const char* ImageName;      /* the executable image (binder only) */
  const char* OutputName;     /* the separate output (binder, RESJOIN_SEPARATE_OUTPUT) */
} TResjoinParams;

/* 0x20001. */
RESJOIN_API uint32_t GetResjoinVersion(void);
/* Reads, merges and lays out the inputs; 1 on success, 0 after a reported error. */
RESJOIN_API int32_t GetResObjSize(const TResjoinHostTable* table, TResjoinParams* params);
/* Writes the laid-out section through OutputHandle at SectionFileOffset; 1 on success. */
RESJOIN_API int32_t WriteResObj(const TResjoinHostTable* table, TResjoinParams* params);
/* Bind the laid-out section into ImageName, or remove its resource section.
 * Both answer 0 once the work is done, successful or not (the messages tell
 * which); when the image cannot be opened or is refused before any work,
 * they answer what the host's message function answered. */
RESJOIN_API int32_t BindToExe(const TResjoinHostTable* table, TResjoinParams* params);
RESJOIN_API int32_t RemoveFromExe(const TResjoinHostTable* table, TResjoinParams* params);

#ifdef __cplusplus
}
#endif

#endif /* RESTOOLS_LINKER_RESJOIN_H */
