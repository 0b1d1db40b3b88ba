-- Sample business data of the reference web server: customers, products,
-- sales orders and their lines. Loaded into a fresh SQLite file at start;
-- report templates query it through db.openDatasetfromSQL.

CREATE TABLE customers (
    id        INTEGER PRIMARY KEY,
    code      VARCHAR(10) NOT NULL,
    name      VARCHAR(40) NOT NULL,
    contact   VARCHAR(20),
    phone     VARCHAR(20),
    city      VARCHAR(20),
    address   TEXT,
    credit    DECIMAL(12,2),
    vip       INTEGER NOT NULL DEFAULT 0
);

INSERT INTO customers VALUES
 (1, 'C001', '北京华信医药有限公司',   '张伟', '010-65238801', '北京', '北京市朝阳区建国路88号', 500000.00, 1),
 (2, 'C002', '上海东方医疗器械公司',   '李娜', '021-58761234', '上海', '上海市浦东新区世纪大道100号', 250000.50, 0),
 (3, 'C003', '广州康宁大药房',         '王芳', NULL,           '广州', '广州市天河区体育西路12号', NULL, 0),
 (4, 'C004', '成都仁和诊所',           NULL,   '028-86651200', '成都', NULL, 80000.00, 1),
 (5, 'C005', 'Müller & Söhne GmbH <EU>', 'Anna', '+49 30 1234567', '柏林', 'Friedrichstraße 1, "Haus B"', 120000.75, 0);

CREATE TABLE products (
    id        INTEGER PRIMARY KEY,
    code      VARCHAR(20) NOT NULL,
    name      VARCHAR(40) NOT NULL,
    spec      VARCHAR(40),
    unit      VARCHAR(4),
    price     DECIMAL(10,2) NOT NULL,
    weight    REAL,
    picture   VARCHAR(60),
    thumb     BLOB
);

INSERT INTO products VALUES
 (1, 'P-1001', '阿莫西林胶囊',   '0.25g×24粒', '盒', 12.50,  0.045, 'product-1.jpg', X'89504E470D0A1A0A'),
 (2, 'P-1002', '布洛芬缓释胶囊', '0.3g×20粒',  '盒', 18.80,  0.038, 'logo.png',      X'FFD8FFE0'),
 (3, 'P-1003', '医用外科口罩',   '50只/包',    '包', 35.00,  0.25,  '印章.png',      NULL),
 (4, 'P-1004', '一次性注射器',   '5ml',        '支', 0.85,   0.012, NULL,            X''),
 (5, 'P-1005', '电子体温计',     'MT-101',     '个', 129.99, 0.06,  'missing.png',   X'00FF7F80');

CREATE TABLE orders (
    id          INTEGER PRIMARY KEY,
    billno      VARCHAR(20) NOT NULL UNIQUE,
    customer_id INTEGER NOT NULL REFERENCES customers(id),
    order_date  VARCHAR(10) NOT NULL,
    salesman    VARCHAR(20),
    status      VARCHAR(8) NOT NULL,
    remark      TEXT,
    total       REAL
);

INSERT INTO orders VALUES
 (1, 'XS20240301001', 1, '2024-03-01', '赵强', '已审核', '加急发货，请于周五前送达。', 1314.00),
 (2, 'XS20240302001', 2, '2024-03-02', '钱敏', '已审核', NULL, 3710.08),
 (3, 'XS20240305002', 3, '2024-03-05', '赵强', '草稿',   '客户自提', 84.96),
 (4, 'XS20240308001', 5, '2024-03-08', NULL,   '已作废', 'Order cancelled: "price < cost" & re-issued', 0),
 (5, 'XS20240310003', 4, '2024-03-10', '孙丽', '已审核', '', NULL);

CREATE TABLE order_items (
    order_id    INTEGER NOT NULL REFERENCES orders(id),
    line        INTEGER NOT NULL,
    product_id  INTEGER NOT NULL REFERENCES products(id),
    qty         INTEGER NOT NULL,
    price       DECIMAL(10,2) NOT NULL,
    discount    REAL,
    amount      DECIMAL(12,2) NOT NULL,
    PRIMARY KEY (order_id, line)
);

INSERT INTO order_items VALUES
 (1, 1, 1, 100, 12.50,  1.0,  1250.00),
 (1, 2, 4, 80,  0.80,   NULL, 64.00),
 (2, 1, 2, 120, 18.80,  0.95, 2143.20),
 (2, 2, 5, 12,  129.99, NULL, 1559.88),
 (2, 3, 3, 1,   35.00,  0.2,  7.00),
 (3, 1, 3, 2,   35.00,  1.0,  70.00),
 (3, 2, 4, 20,  0.85,   0.88, 14.96),
 (4, 1, 1, 10,  12.50,  1.0,  125.00),
 (5, 1, 5, 1,   129.99, NULL, 129.99);
