// The Internet update: it connects to the update server, reads what the server has for this board, and hands a newer
// image to the flash updater.
#pragma once

// True when the network stack is on. Otherwise the user may have it turned on, which resets the machine into the
// updater.
bool EnableNetworkStackForUpdate();

// Opens the network settings dialog over the updater's page. With a connection from before, it reads the index at
// once.
void StartInternetUpdate();

// Why the status page is shown.
enum class UpdateStatus {
    ConnectionFailed,
    IndexNotRead,
    DownloadFailed,
    UpToDate,
};

// Shows the status page. The failures to read from the server also take the network down.
void DisconnectUpdateNetwork(UpdateStatus reason);

// The buttons of the network settings dialog. A connection type button acts when it is activated a second time in a
// row; the first time only selects it.
void OnDhcpButton();
void OnPppoeButton();
void OnFixedIpButton();
void OnConnectionTypeNext();
void OnConnectionBack();
void OnConnectionOk();
void OnUpdateStatusOk();
void DownloadAndFlash();
