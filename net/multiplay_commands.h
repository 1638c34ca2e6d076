// Multiplayer sessions as programs call them.
#pragma once

struct RtString;

int StartNetGame();
int HostNetGame(RtString* gameName);
int JoinNetGame(RtString* gameName, RtString* ipAddress);
void StopNetGame();
int CreateNetPlayer(RtString* name);
void DeleteNetPlayer(int player);
RtString* NetPlayerName(int player);
int NetPlayerLocal(int player);
int SendNetMsg(int type, RtString* msg, int fromPlayer, int toPlayer, int reliable);
int RecvNetMsg();
int NetMsgType();
int NetMsgFrom();
int NetMsgTo();
RtString* NetMsgData();

// No message received; stopMultiplay leaves the session.
bool startMultiplay();
void stopMultiplay();
