// The session's files: what scripts write with OPEN (and what the user puts
// in), kept in memory for as long as the page is open. Every run starts with
// them; the list beside the terminal offers each for download.

export class SessionFiles {
  constructor(list, upload) {
    this.files = new Map();
    this.list = list;
    this.links = [];  // object URLs of the download links shown
    upload.addEventListener('change', async () => {
      for (const file of upload.files) this.set(file.name, new Uint8Array(await file.arrayBuffer()));
      upload.value = '';
    });
    this.show();
  }

  set(path, data) {
    this.files.set(path, data);
    this.show();
  }

  delete(path) {
    this.files.delete(path);
    this.show();
  }

  snapshot() {
    return Object.fromEntries(this.files);
  }

  show() {
    for (const url of this.links) URL.revokeObjectURL(url);
    this.links = [];
    this.list.replaceChildren();
    if (this.files.size === 0) {
      const empty = document.createElement('li');
      empty.className = 'empty';
      empty.textContent = 'No files yet. Files a program writes appear here.';
      this.list.append(empty);
      return;
    }
    for (const [path, data] of [...this.files].sort(([a], [b]) => a.localeCompare(b))) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.textContent = path;
      link.download = path.split('/').pop();
      link.href = URL.createObjectURL(new Blob([data]));
      this.links.push(link.href);
      link.title = `Download ${path} (${data.length} bytes)`;
      const remove = document.createElement('button');
      remove.textContent = '✕';
      remove.title = `Remove ${path}`;
      remove.addEventListener('click', () => this.delete(path));
      item.append(link, remove);
      this.list.append(item);
    }
  }
}
