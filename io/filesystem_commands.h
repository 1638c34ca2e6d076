// Files and directories named by programs.
#pragma once

struct RtString;

int OpenFile(RtString* filename);
int ReadFile(RtString* filename);
int WriteFile(RtString* filename);
void CloseFile(int fileStream);
int FilePos(int fileStream);
int SeekFile(int fileStream, int pos);
int ReadDir(RtString* dirname);
void CloseDir(int dir);
RtString* NextFile(int dir);
RtString* CurrentDir();
void ChangeDir(RtString* dir);
void CreateDir(RtString* dir);
void DeleteDir(RtString* dir);
int FileSize(RtString* file);
int FileType(RtString* file);
void CopyFile(RtString* file, RtString* to);
void DeleteFile(RtString* file);

// Takes the host's file system; false without one. stopFileSystem closes every open file first.
bool startFileSystem();
void stopFileSystem();
