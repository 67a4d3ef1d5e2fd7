// A font face under another name, made in the page's memory: Ruffle calls a
// face by its first Unicode family name.

// The first face of a font file or collection, alone and called `name`: its
// tables as they are, but for a name table of that one name. Ruffle 0.6.0
// reads no checksum, so none is written (ruffle_0_6_0.mjs).
export function renamedFace(bytes, name) {
  const font = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const face = font.getUint32(0) === 0x74746366 /* ttcf */ ? font.getUint32(12) : 0;
  const kNameTag = 0x6e616d65;
  const tables = [{ tag: kNameTag, body: nameTable(name) }];
  for (let i = 0; i < font.getUint16(face + 4); ++i) {
    const record = face + 12 + 16 * i;
    const tag = font.getUint32(record);
    const offset = font.getUint32(record + 8);
    if (tag !== kNameTag) {
      const length = font.getUint32(record + 12);
      tables.push({ tag: tag, body: bytes.subarray(offset, offset + length) });
    }
  }
  tables.sort((a, b) => a.tag - b.tag);
  const padded = (length) => (length + 3) & ~3;
  let size = 12 + 16 * tables.length;
  for (const table of tables) size += padded(table.body.length);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  const selector = Math.floor(Math.log2(tables.length));
  view.setUint32(0, font.getUint32(face)); // the outlines' kind
  view.setUint16(4, tables.length);
  view.setUint16(6, 16 << selector);
  view.setUint16(8, selector);
  view.setUint16(10, 16 * tables.length - (16 << selector));
  let at = 12 + 16 * tables.length;
  tables.forEach((table, i) => {
    view.setUint32(12 + 16 * i, table.tag);
    view.setUint32(12 + 16 * i + 8, at);
    view.setUint32(12 + 16 * i + 12, table.body.length);
    out.set(table.body, at);
    at += padded(table.body.length);
  });
  return out;
}

// A name table with the family, style and full name of a face, in Windows'
// Unicode records.
function nameTable(name) {
  const records = [
    [1, name],
    [2, "Regular"],
    [4, name],
  ];
  const header = 6 + 12 * records.length;
  let size = header;
  for (const [, text] of records) size += 2 * text.length;
  const table = new DataView(new ArrayBuffer(size));
  table.setUint16(2, records.length);
  table.setUint16(4, header);
  let at = 0;
  records.forEach(([id, text], i) => {
    const record = 6 + 12 * i;
    table.setUint16(record, 3); // Windows
    table.setUint16(record + 2, 1); // Unicode
    table.setUint16(record + 4, 0x409); // en-US
    table.setUint16(record + 6, id);
    table.setUint16(record + 8, 2 * text.length);
    table.setUint16(record + 10, at);
    for (let c = 0; c < text.length; ++c) {
      table.setUint16(header + at + 2 * c, text.charCodeAt(c));
    }
    at += 2 * text.length;
  });
  return new Uint8Array(table.buffer);
}
