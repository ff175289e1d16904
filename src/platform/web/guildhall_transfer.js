// Files between the page and the player's own: an exported save downloaded, and a save to
// import chosen in the browser's file picker (src/platform/FileTransfer.cpp is the C++ half).
mergeInto(LibraryManager.library, {
  web_download_file: function (namePtr, bytesPtr, length) {
    var name = UTF8ToString(namePtr);
    var blob = new Blob([HEAPU8.slice(bytesPtr, bytesPtr + length)], { type: 'application/json' });
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    // The browser has taken the bytes by the time the download starts.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  },

  // The picked file is copied into the page's memory at folder/picked.json (never into the
  // saved data folder) and the game told; a file larger than maxBytes is not read at all.
  web_pick_file: function (folderPtr, maxBytes) {
    var folder = UTF8ToString(folderPtr);
    var old = document.getElementById('guildhall-import');
    if (old) old.parentNode.removeChild(old); // a picker the player closed without a file
    var input = document.createElement('input');
    input.type = 'file';
    input.id = 'guildhall-import';
    input.accept = '.json,application/json';
    input.style.display = 'none';
    document.body.appendChild(input);
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (input.parentNode) input.parentNode.removeChild(input);
      if (!file) return;
      try { FS.mkdir(folder); } catch (e) {}
      try { FS.unlink(folder + '/picked.json'); } catch (e) {}
      if (file.size > maxBytes) { Module._web_file_picked(0); return; }
      file.arrayBuffer().then(function (buffer) {
        FS.writeFile(folder + '/picked.json', new Uint8Array(buffer));
        Module._web_file_picked(1);
      }, function (error) {
        console.error('Guildhall: the picked file could not be read: ' + error);
        Module._web_file_picked(0);
      });
    });
    input.click();
  },
});
